#pragma once

#include "ui/Form.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

// The delete-account window: a name and a password, a confirmation, then
// the delete transaction, which reads its boxes and hides it; they are
// emptied by an unload and once the server has deleted the account.
class frmDeleteAccount final : public QWidget, public Form {
  Q_OBJECT
 public:
  frmDeleteAccount();

  QWidget& Widget() override { return *this; }
  void Forget();

  QLabel* Label1;
  QLineEdit* txtName;
  QLabel* Label2;
  QLineEdit* txtPass;
  QCheckBox* chkShowPass;
  QPushButton* cmdDelete;
  QPushButton* cmdCancel;

 private:
  void cmdDelete_Click();
};

}  // namespace ui
