#include "features/Reconnect.h"

#include "features/NoticeLines.h"
#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "platform/Alarm.h"
#include "platform/Preferences.h"

#include <algorithm>
#include <utility>

namespace features {

int ReconnectDelaySeconds(int attempt) { return attempt >= 6 ? 60 : std::min(60, 1 << attempt); }

Reconnect::Reconnect(lobby::LobbyEvents& events, Alarm& alarm) : alarm_(alarm) {
  connect(&events, &lobby::LobbyEvents::LoginConfirmed, this, &Reconnect::loggedIn);
  connect(&events, &lobby::LobbyEvents::ConnectionLost, this, &Reconnect::lost);
  connect(&events, &lobby::LobbyEvents::LoginRefused, this, &Reconnect::Stop);
}

Reconnect::~Reconnect() {
  alarm_.Cancel();
  disconnect(lobbyGone_);
}

void Reconnect::Stop() {
  alarm_.Cancel();
  attempt_ = 0;
  loggedIn_ = false;
}

// The login window still holds what was sent, unless this is one of our own
// tries, which sent what is held already. The lobby's connection goes with
// the lobby window: that ends any try.
void Reconnect::loggedIn() {
  if (Trying())
    AddNotice(QStringLiteral("Logged in again."));
  else
    login_ = lobby::Forms().ReadLoginRequest();
  alarm_.Cancel();
  attempt_ = 0;
  loggedIn_ = true;
  disconnect(lobbyGone_);
  if (modClientTCP::LobbyConnection* connection = modClientTCP::ExistingConnection())
    lobbyGone_ = connect(connection, &QObject::destroyed, this, &Reconnect::Stop);
}

// Only a connection that was logged in, or one of our tries, is taken up
// again: the server also closes a connection that never logs in.
void Reconnect::lost() {
  const bool wasLoggedIn = std::exchange(loggedIn_, false);
  if (Trying()) return tryAgainLater();
  if (!wasLoggedIn || !Preferences::Read(Preferences::Flag::Reconnect)) return;
  AddNotice(QStringLiteral("The connection to the server was lost."));
  tryAgainLater();
}

void Reconnect::tryAgainLater() {
  ++attempt_;
  const int seconds = ReconnectDelaySeconds(attempt_);
  AddNotice(QStringLiteral("Logging in again in %1 seconds (try %2)...").arg(seconds).arg(attempt_));
  alarm_.Set(seconds * 1000, [this] { logInAgain(); });
}

// The login the login window sends, without its windows and boxes: a try
// that fails only waits for the next. A connection that is there already is
// someone else's login.
void Reconnect::logInAgain() {
  if (modClientTCP::IsConnected()) return Stop();
  if (!modClientTCP::ConnectToServer()) return tryAgainLater();
  modClientTCP::SendLoginHandshake(login_.name, login_.password);
}

}  // namespace features
