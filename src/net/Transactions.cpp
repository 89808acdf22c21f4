#include "core/Texts.h"
#include "lobby/LobbyView.h"
#include "lobby/RequestForms.h"
#include "lobby/WindowsView.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "platform/Platform.h"
#include "platform/Yield.h"

// Each transaction reads its request anew at every step: the event loop runs
// inside the connection wait and every send, and whatever happened there,
// the one window of each kind is the one addressed.
namespace {

using lobby::Window;

lobby::WindowsView& windows() { return lobby::Windows(); }

void downBox(const QString& text) {
  Platform::Installed().dialogs->MsgBox(text, Dialogs::Buttons::Ok, QStringLiteral("Vintrel"));
}

const QString kServerDown = QStringLiteral("Sorry, the server seems to be down.");

constexpr std::uint32_t kAnswerWaitMilliseconds = 10000;
constexpr int kAnswerPollMilliseconds = 5;

// An account request is answered by a notice. Until its box has been closed
// (or the server has gone, or ten seconds have passed) the connection stays
// and messages are handled, so the user learns whether it worked. True when
// the answer said it did.
bool awaitTheServersAnswer() {
  const int before = modClientTCP::state().NoticesHandled;
  modClientTCP::SetStatus(QStringLiteral("Waiting for the server's answer..."));
  Ticks& ticks = *Platform::Installed().ticks;
  const std::uint32_t start = ticks.Now();
  while (modClientTCP::state().NoticesHandled == before && modClientTCP::IsConnected() &&
         ticks.Now() - start <= kAnswerWaitMilliseconds)  // modulo 2^32: survives the wrap
    YieldAndWait(kAnswerPollMilliseconds);
  constexpr std::int32_t kLoginWindow = 3;
  return modClientTCP::state().NoticesHandled != before && modClientTCP::state().AnswerWindow == kLoginWindow;
}

// The connection step. When it fails, the window the transaction started
// from is shown again, then the box; the transaction ends when it is closed.
// A server that answered but not securely was told of inside the step, and
// Preferences come in front of the window if the user asked for them there.
bool connectedElseBackTo(Window startWindow, const QString& downText) {
  if (modClientTCP::ConnectToServer()) return true;
  windows().Show(startWindow);
  if (modClientTCP::ConnectFailureTold())
    modClientTCP::ShowPreferencesIfAsked();
  else
    downBox(downText);
  return false;
}

void createAccount() {
  windows().Hide(Window::NewAccount);
  if (!connectedElseBackTo(Window::NewAccount, kServerDown)) return;
  modClientTCP::SetStatus(QStringLiteral("Connected, sending new account information..."));
  const lobby::NewAccountRequest account = lobby::Forms().ReadNewAccountRequest();
  modClientTCP::SendNewAccount(account.name, account.password, account.location, account.realName, account.website,
                               account.email, account.avatar, account.message);
  const bool created = awaitTheServersAnswer();
  modClientTCP::Connection().Close();
  windows().Hide(Window::Status);
  windows().Show(Window::Login);
  // Until then the window keeps what was typed, for a retry.
  if (created) lobby::Forms().ForgetNewAccountRequest();
}

void deleteAccount() {
  windows().Hide(Window::DeleteAccount);
  if (!connectedElseBackTo(Window::DeleteAccount, kServerDown)) return;
  modClientTCP::SetStatus(QStringLiteral("Connected, sending account deletion request ..."));
  const lobby::Credentials account = lobby::Forms().ReadDeleteAccountRequest();
  modClientTCP::SendDeleteAccount(account.name, account.password);
  const bool deleted = awaitTheServersAnswer();
  // As the lobby's own re-login: it goes without asking and without ending
  // the program.
  windows().UnloadLobbyToRelog();
  windows().Show(Window::Login);
  if (deleted) lobby::Forms().ForgetDeleteAccountRequest();
}

void logIn() {
  // Every login fills the room list anew.
  lobby::LobbyWindow().ClearRooms();
  if (!connectedElseBackTo(
          Window::Login,
          QStringLiteral("Sorry, the server seems to be down.  Please try to reconnect in a few minutes.")))
    return;
  modClientTCP::SetStatus(QStringLiteral("Connected, sending login information..."));
  const lobby::Credentials login = lobby::Forms().ReadLoginRequest();
  modClientTCP::state().LoginName = Texts::Trimmed(login.name);
  modClientTCP::SendLoginHandshake(login.name, login.password, lobby::LoginOrigin::User);
  // A further run of the load step on the one lobby window, which the
  // connection step made sure of. The sends yield: if the lobby was unloaded
  // meanwhile (Options, Login), no new one is made here, and the one being
  // unloaded is not shown again; its load step yields too.
  if (!windows().RunLobbyLoadStep() || !modClientTCP::ExistingConnection()) return;
  windows().Show(Window::Lobby);
}

}  // namespace

namespace modClientTCP {

void AccountAction(int code) {
  windows().Show(Window::Status);
  SetStatus(QStringLiteral("Connecting to server..."));
  switch (code) {
    case kCreateAccount:
      return createAccount();
    case kDeleteAccount:
      return deleteAccount();
    case kLogin:
      windows().Hide(Window::Login);
      return logIn();
    case kAutoLogin:
      return logIn();
    default:
      return;
  }
}

}  // namespace modClientTCP
