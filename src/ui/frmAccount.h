#pragma once

#include "ui/Form.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {

// The new-account window: what a new account needs. The create transaction
// reads its boxes and hides it; an unload empties them, and so does an
// account the server has created.
class frmAccount final : public QWidget, public Form {
  Q_OBJECT
 public:
  frmAccount();

  QWidget& Widget() override { return *this; }

  // The handle of the picture in Picture1 in decimal. Nothing ever puts a
  // picture there, so it is "0".
  QString AvatarIdentifier() const;
  // The personal message with the line breaks the server has always been sent.
  QString MessageText() const;
  // Empties every box.
  void Forget();

  QGroupBox* Frame1;
  QLabel* Label1;
  QLineEdit* txtName;
  QLabel* Label2;
  QLineEdit* txtPassword;
  QCheckBox* chkShowPassword;
  QGroupBox* Frame3;
  QComboBox* cboAvatars;
  QLabel* Picture1;
  QGroupBox* Frame2;
  QLabel* Label3;
  QLineEdit* txtRealName;
  QLabel* Label4;
  QLineEdit* txtWebsite;
  QLabel* Label5;
  QLineEdit* txtEmail;
  QLabel* Label6;
  QLineEdit* txtLocation;
  QLabel* Label7;
  QPlainTextEdit* txtMessage;
  QPushButton* cmdCreate;
  QPushButton* cmdCancel;

 private:
  void cmdCreate_Click();
  void cmdCancel_Click();
};

}  // namespace ui
