#pragma once

#include "ui/Form.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

// The login window: user name and password, the remembered login, and the
// way to a new account. Its load step also prepares the connection and may
// log in at once.
class frmLogin final : public QWidget, public Form {
  Q_OBJECT
 public:
  frmLogin();

  QWidget& Widget() override { return *this; }
  void Load() override;
  void Teardown() override;

  QLabel* Label1;
  QLineEdit* txtName;
  QLabel* Label2;
  QLineEdit* txtPass;
  QPushButton* cmdLogin;
  QPushButton* cmdExit;
  QCheckBox* chkRemember;
  QCheckBox* chkAutoLogin;
  QFrame* Line1;
  QLabel* Label3;
  QPushButton* cmdAccount;
  // Not one of the window's own: the way to Preferences before any lobby,
  // to change how the program connects. Last in the keyboard order.
  QPushButton* cmdPreferences;

 protected:
  // Enter presses Login, the window's default button, unless another
  // button has the focus.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void chkRemember_Click();
  void txtPass_Change();
  void cmdLogin_Click();
  void cmdAccount_Click();
  void cmdExit_Click();
  void cmdPreferences_Click();

  // The remembered password could not be unprotected: no auto-login.
  bool unreadablePassword_ = false;
};

}  // namespace ui
