/*
 * Asks for a name and password and starts the delete transaction once both are filled in and the
 * user has confirmed. The constructor lays out the boxes and buttons in one grid and connects
 * Delete to its handler, while Cancel goes straight to the window registry. The handler passes
 * only the kind of transaction to modClientTCP, so the boxes must still hold their text when it is
 * called.
 */
#include "ui/frmDeleteAccount.h"

#include "net/modClientTCP.h"
#include "platform/Platform.h"
#include "ui/ControlNames.h"
#include "ui/FixedWindow.h"
#include "ui/KeyboardWays.h"
#include "ui/Named.h"
#include "ui/PasswordBox.h"
#include "ui/TextScale.h"
#include "ui/WindowPlacement.h"
#include "ui/Windows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

frmDeleteAccount::frmDeleteAccount()
    : Label1(Named(new QLabel(QStringLiteral("Name:"), this), "Label1")),
      txtName(Named(new QLineEdit(this), "txtName")),
      Label2(Named(new QLabel(QStringLiteral("Password:"), this), "Label2")),
      txtPass(Named(new QLineEdit(this), "txtPass")),
      chkShowPass(MaskedWithShowBox(*txtPass, *this, "chkShowPass")),
      cmdDelete(Named(new QPushButton(QStringLiteral("Delete"), this), "cmdDelete")),
      cmdCancel(Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel")) {
  setWindowTitle(QStringLiteral("Vintrel - Delete Account"));

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setSpacing(4);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(txtName, 0, 1);
  grid->addWidget(cmdDelete, 0, 3);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(txtPass, 1, 1);
  grid->addWidget(chkShowPass, 1, 2);
  grid->addWidget(cmdCancel, 1, 3);
  // Only the column of the text boxes stretches; the buttons keep their width.
  grid->setColumnStretch(1, 1);

  // Room for a name; the window grows past its designed width if need be.
  for (QLineEdit* box : {txtName, txtPass})
    TextScale::Follow(*box, [box] { box->setMinimumWidth(TextScale::Scaled(100)); });
  SetKeyboardOrder({txtName, txtPass, chkShowPass, cmdDelete, cmdCancel});
  txtName->setFocus();

  MakeFixedWindow(*this, 3285, 1305, Placement::SystemDefault, Taskbar::Hidden);
  // Works out the place again at each show, so the window follows a lobby that has been moved.
  CentreOverLobbyWhenShown(*this);
  NameControls(*this, frmDeleteAccountNames());

  connect(cmdDelete, &QPushButton::clicked, this, &frmDeleteAccount::cmdDelete_Click);
  // This goes through CloseByUser, so cancelling ends the program when no other window is left on
  // screen.
  UnloadOnClick(*cmdCancel, *this);
  CloseOnEscape(*this, *cmdCancel);
}

// The show-password box keeps its state.
void frmDeleteAccount::Forget() {
  txtName->clear();
  txtPass->clear();
}

void frmDeleteAccount::cmdDelete_Click() {
  Dialogs& dialogs = *Platform::Installed().dialogs;
  const QString title = QStringLiteral("Vintrel");
  // Spaces count as filled.
  if (txtPass->text().isEmpty() || txtName->text().isEmpty()) {
    // Returning here leaves the window open with what was typed, ready to be completed.
    dialogs.MsgBox(QStringLiteral("You need to fill in an account and password."), Dialogs::Buttons::Ok, title);
    return;
  }
  // Only an explicit Yes goes on; with another answer nothing is sent and the boxes stay filled.
  if (dialogs.MsgBox(QStringLiteral("Are you sure you want to delete you account?"), Dialogs::Buttons::YesNo, title) ==
      Dialogs::kYes) {
    modClientTCP::AccountAction(modClientTCP::kDeleteAccount);
  }
}

}  // namespace ui
