#include "app/Program.h"
#include "core/Framing.h"
#include "net/modClientTCP.h"
#include "platform/Socket.h"
#include "ui/Windows.h"
#include "ui/frmAccount.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"
#include "ui/frmSendGetData.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

// Each transaction looks its windows up anew at every step: the event loop
// runs inside the connection wait and every send, and whatever happened
// there, the one window of each kind is the one addressed.
namespace {

ui::Windows& windows() { return Program::instance().windows(); }

void downBox(const QString& text) {
  Program::instance().platform().dialogs->MsgBox(text, Dialogs::Buttons::Ok, QStringLiteral("Vintrel"));
}

const QString kServerDown = QStringLiteral("Sorry, the server seems to be down.");

QWidget& accountWindow() { return windows().frmAccount(); }
QWidget& deleteWindow() { return windows().frmDeleteAccount(); }
QWidget& loginWindow() { return windows().frmLogin(); }

// The connection step. When it fails, the window the transaction started
// from is shown again, then the box; the transaction ends when it is closed.
bool connectedElseBackTo(QWidget& (*startWindow)(), const QString& downText) {
  if (modClientTCP::ConnectToServer()) return true;
  startWindow().show();
  downBox(downText);
  return false;
}

void CreateAccount() {
  accountWindow().hide();
  if (!connectedElseBackTo(accountWindow, kServerDown)) return;
  modClientTCP::SetStatus(QStringLiteral("Connected, sending new account information..."));
  const ui::frmAccount& account = windows().frmAccount();
  modClientTCP::SendNewAccount(account.txtName->text(), account.txtPassword->text(), account.txtRealName->text(),
                               account.txtLocation->text(), account.txtWebsite->text(), account.txtEmail->text(),
                               account.MessageText(), account.AvatarIdentifier());
  modClientTCP::LobbySocket().Close();  // no answer is awaited
  windows().frmSendGetData().hide();
  windows().frmLogin().show();
}

void DeleteAccount() {
  deleteWindow().hide();
  if (!connectedElseBackTo(deleteWindow, kServerDown)) return;
  modClientTCP::SetStatus(QStringLiteral("Connected, sending account deletion request ..."));
  const ui::frmDeleteAccount& form = windows().frmDeleteAccount();
  modClientTCP::SendDeleteAccount(form.txtName->text(), form.txtPass->text());

  // As the lobby's own re-login: it goes without asking and without ending
  // the program; afterwards only that instance is touched, never re-created.
  QPointer<ui::frmMain> lobby = &windows().frmMain();
  lobby->Relogging = true;
  windows().Unload(*lobby);
  if (lobby) lobby->Relogging = false;
  windows().frmLogin().show();
}

void LogIn() {
  if (!connectedElseBackTo(
          loginWindow,
          QStringLiteral("Sorry, the server seems to be down.  Please try to reconnect in a few minutes.")))
    return;
  // The bare user name, as typed, unframed. A connection lost in this very
  // instant drops it, like every other send.
  if (modClientTCP::IsConnected())
    modClientTCP::LobbySocket().SendData(Framing::SendableText(windows().frmLogin().txtName->text()));
  modClientTCP::SetStatus(QStringLiteral("Connected, sending login information..."));
  const ui::frmLogin& login = windows().frmLogin();
  modClientTCP::SendLogin(login.txtName->text(), login.txtPass->text());
  // A further run of the load step on the one lobby window, which the
  // connection step has made sure exists.
  ui::frmMain& lobby = windows().frmMain();
  lobby.Load();
  lobby.show();
}

}  // namespace

namespace modClientTCP {

void AccountAction(int code) {
  windows().frmSendGetData().show();
  SetStatus(QStringLiteral("Connecting to server..."));
  switch (code) {
    case kCreateAccount:
      return CreateAccount();
    case kDeleteAccount:
      return DeleteAccount();
    case kLogin:
      loginWindow().hide();
      return LogIn();
    case kAutoLogin:
      return LogIn();
    default:
      return;
  }
}

}  // namespace modClientTCP
