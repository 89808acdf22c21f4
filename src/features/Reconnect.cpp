#include "features/Reconnect.h"

#include "features/ConnectionNotice.h"
#include "features/NoticeLines.h"
#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "platform/Alarm.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/Socket.h"
#include "platform/Ticks.h"

#include <QRandomGenerator>

#include <algorithm>
#include <utility>

namespace features {

int ReconnectDelaySeconds(int attempt) { return attempt >= 6 ? 60 : std::min(60, 1 << attempt); }

Reconnect::Reconnect(lobby::LobbyEvents& events, Alarm& alarm, Ticks& ticks, std::function<int()> jitter)
    : alarm_(alarm), ticks_(ticks), jitter_(jitter ? std::move(jitter) : std::function<int()>([] {
        return int(QRandomGenerator::global()->bounded(kMostJitterMs + 1));
      })) {
  connect(&events, &lobby::LobbyEvents::LoginConfirmed, this, &Reconnect::loggedIn);
  connect(&events, &lobby::LobbyEvents::ConnectionLost, this, &Reconnect::lost);
  connect(&events, &lobby::LobbyEvents::LoginRefused, this, &Reconnect::Stop);
  connect(&events, &lobby::LobbyEvents::ServerRestarting, this, &Reconnect::serverRestarting);
  connect(&events, &lobby::LobbyEvents::RestartLoginRefused, this, [this] {
    if (phase_ == Phase::LoggingIn) closeTry();
  });
}

Reconnect::~Reconnect() {
  alarm_.Cancel();
  disconnect(lobbyGone_);
  disconnect(socketWatch_);
}

void Reconnect::Stop() {
  alarm_.Cancel();
  watchSocket(false);
  phase_ = Phase::Idle;
  attempt_ = 0;
  loggedIn_ = false;
  restart_ = false;
  resumeToken_.clear();
}

bool Reconnect::TakesUpLoss() const {
  return Trying() || (loggedIn_ && Preferences::Read(Preferences::Flag::Reconnect));
}

// The login window still holds what was sent, unless this is one of our own
// tries, which sent what is held already. The lobby's connection goes with
// the lobby window: that ends any try.
void Reconnect::loggedIn(std::int32_t, lobby::LoginOrigin origin) {
  restart_ = false;
  resumeToken_.clear();
  if (lobby::ByProgram(origin))
    AddNotice(QStringLiteral("Logged in again."));
  else
    login_ = lobby::Forms().ReadLoginRequest();
  alarm_.Cancel();
  watchSocket(false);
  phase_ = Phase::Idle;
  loggedIn_ = true;
  loggedInAt_ = ticks_.Now();
  disconnect(lobbyGone_);
  if (modClientTCP::LobbyConnection* connection = modClientTCP::ExistingConnection())
    lobbyGone_ = connect(connection, &QObject::destroyed, this, &Reconnect::Stop);
}

// Only a connection that was logged in, or one of our tries, is taken up
// again: the server also closes a connection that never logs in. The lost
// connection itself is told by ConnectionNotice.
void Reconnect::lost() {
  const bool wasLoggedIn = std::exchange(loggedIn_, false);
  if (phase_ == Phase::Connecting || phase_ == Phase::LoggingIn) return tryAgainLater();
  if (phase_ == Phase::Waiting) return;
  if (!wasLoggedIn || !Preferences::Read(Preferences::Flag::Reconnect)) return;
  // A login that held a while is a fresh start; one dropped soon after it
  // was made goes on from the waits it took.
  if (ticks_.Now() - loggedInAt_ >= kSteadyLoginMs) attempt_ = 0;
  tryAgainLater();
}

// The server closes the connection on its way out; ours goes first, so it is
// no loss to tell, and the try is set here.
void Reconnect::serverRestarting(int seconds, const QString& token) {
  if (!loggedIn_) return;
  loggedIn_ = false;
  alarm_.Cancel();
  watchSocket(false);
  restart_ = true;
  resumeToken_ = token;
  phase_ = Phase::Waiting;
  modClientTCP::Connection().Close();
  AddNotice(QStringLiteral("The server is restarting; logging in again in %1 seconds...").arg(seconds));
  alarm_.Set(seconds * 1000 + std::clamp(jitter_(), 0, kMostJitterMs), [this] { logInAgain(); });
}

bool Reconnect::restartFailed() {
  restart_ = false;
  resumeToken_.clear();
  attempt_ = 0;
  if (Preferences::Read(Preferences::Flag::Reconnect)) return true;
  Stop();
  ConnectionNotice::Tell();
  return false;
}

void Reconnect::tryAgainLater() {
  if (restart_ && !restartFailed()) return;
  watchSocket(false);
  ++attempt_;
  const int seconds = ReconnectDelaySeconds(attempt_);
  phase_ = Phase::Waiting;
  AddNotice(QStringLiteral("Logging in again in %1 seconds (try %2)...").arg(seconds).arg(attempt_));
  alarm_.Set(seconds * 1000 + std::clamp(jitter_(), 0, kMostJitterMs), [this] { logInAgain(); });
}

// The login the login window sends, without its windows and boxes. The
// connect is not waited for here: the socket says when it is made, however
// late within the login's time. A connection that is there already is
// someone else's login.
void Reconnect::logInAgain() {
  if (modClientTCP::IsConnected()) return Stop();
  modClientTCP::Connection().Close();
  Platform& platform = Platform::Installed();
  phase_ = Phase::Connecting;
  watchSocket(true);
  // An attempt still under way, or a connection never logged in.
  alarm_.Set(kLoginTimeoutMs, [this] { closeTry(); });
  modClientTCP::BeginConnection(platform.server, modClientTCP::SecurityChosen());
  socketChanged();  // a socket may be connected by the time Connect returns
}

void Reconnect::socketChanged() {
  const int state = modClientTCP::LobbySocket().State();
  if (phase_ == Phase::Connecting && state == Socket::kConnected) {
    phase_ = Phase::LoggingIn;
    // The server sends its rooms again after the login.
    lobby::LobbyWindow().ClearRooms();
    modClientTCP::SendLoginHandshake(login_.name, login_.password,
                                     restart_ ? lobby::LoginOrigin::Restart : lobby::LoginOrigin::Reconnect,
                                     std::exchange(resumeToken_, {}));
  } else if (phase_ == Phase::Connecting && (state == Socket::kClosed || state == Socket::kError)) {
    // A certificate that is not trusted stays so: only the user can decide.
    if (modClientTCP::ServerNotTrusted()) {
      watchSocket(false);
      modClientTCP::Connection().Close();
      AddNotice(QStringLiteral("Not logging in again: the server's certificate is not trusted. Log in to see why."));
      return Stop();
    }
    closeTry();  // refused: the socket is left in no half state
  }
}

// Our own close is no loss to take up: the next try is set here, once.
void Reconnect::closeTry() {
  watchSocket(false);
  phase_ = Phase::Waiting;
  modClientTCP::Connection().Close();
  tryAgainLater();
}

void Reconnect::watchSocket(bool on) {
  disconnect(socketWatch_);
  if (on) socketWatch_ = connect(&modClientTCP::LobbySocket(), &Socket::StateChanged, this, &Reconnect::socketChanged);
}

}  // namespace features
