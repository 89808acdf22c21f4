#include "core/Numbers.h"
#include "data/ModINI.h"
#include "lobby/LobbyView.h"
#include "lobby/WindowsView.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "platform/Installed.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/Socket.h"
#include "platform/Yield.h"

namespace {
constexpr std::uint32_t kConnectWaitMilliseconds = 3000;
// The connection wait yields, then sleeps this long at most before it looks
// again, so it does not spin a core for three seconds.
constexpr int kConnectPollMilliseconds = 5;

// A certificate judged, or an answer that was no TLS: waiting on shows nothing new.
bool secureAttemptSettled() {
  using Outcome = Socket::SecureAttempt::Outcome;
  const Outcome outcome = modClientTCP::LobbySocket().LastSecureAttempt().outcome;
  return modClientTCP::ServerNotTrusted() || outcome == Outcome::NotTls || outcome == Outcome::TurnedAway;
}
}  // namespace

namespace modClientTCP {

State& state() { return Installed<State>::Get(); }

LobbyConnection& Connection() {
  if (!ExistingConnection()) lobby::LobbyWindow().EnsureCreated();
  Q_ASSERT(ExistingConnection());
  return *ExistingConnection();
}

LobbyConnection* ExistingConnection() { return state().Connections.Current(); }

LobbyConnection& OpenConnection() { return state().Connections.Open(); }

void ReleaseConnection(LobbyConnection* connection) { state().Connections.Release(connection); }

Socket& LobbySocket() { return Connection().LobbySocket(); }

void LoadServerAddress() {
  Connection().ClearReceived();
  Socket& socket = LobbySocket();
  const QString config = ModINI::ConfigFile();
  socket.RemoteHost = ModINI::ReadINI(QStringLiteral("IPCONFIG"), QStringLiteral("IP"), config);
  const auto port = Numbers::LeadingLong(ModINI::ReadINI(QStringLiteral("IPCONFIG"), QStringLiteral("PORT"), config));
  socket.RemotePort = port && *port >= 0 && *port <= 65535 ? *port : 0;
}

bool IsConnected() { return Connection().IsConnected(); }

bool ConnectToServer() {
  if (IsConnected()) return true;
  state().ConnectFailureTold = false;
  if (SecurityChosen() == Security::Tls) return ConnectSecurely();
  return AwaitConnection(Security::Plain);
}

Security SecurityChosen() {
  return Preferences::Read(Preferences::Flag::SecureConnection) ? Security::Tls : Security::Plain;
}

void BeginConnection(const ServerAddress& server, Security security) {
  state().LoginUnderWay.reset();
  Socket& socket = LobbySocket();
  if (security == Security::Tls)
    socket.ConnectSecurely(server.host, server.port, Preferences::ServerCertificate());
  else
    socket.Connect(server.host, server.port);
}

bool ServerNotTrusted() {
  using Outcome = Socket::SecureAttempt::Outcome;
  const Outcome outcome = LobbySocket().LastSecureAttempt().outcome;
  return outcome == Outcome::UnknownCertificate || outcome == Outcome::ChangedCertificate ||
         outcome == Outcome::UnreadablePin;
}

bool ConnectFailureTold() { return state().ConnectFailureTold; }

bool AwaitConnection(Security security) {
  Platform& platform = Platform::Installed();
  const std::uint32_t start = platform.ticks->Now();
  Connection().Close();
  Socket& socket = LobbySocket();
  // The built-in server, not IPCONFIG: which server a build talks to is not
  // a user setting.
  if (socket.State() == Socket::kClosed) BeginConnection(platform.server, security);
  // A server that turns the client away says why and closes at once, maybe
  // before the wait has seen the connection: its alert, handled meanwhile,
  // is the answer, and the failure has been told.
  const int noticesBefore = state().NoticesHandled;
  for (;;) {
    const std::uint32_t elapsed = platform.ticks->Now() - start;  // modulo 2^32: survives the wrap
    if (IsConnected() || elapsed > kConnectWaitMilliseconds || state().NoticesHandled != noticesBefore ||
        (security == Security::Tls && secureAttemptSettled()))
      break;
    YieldAndWait(kConnectPollMilliseconds);
  }
  if (IsConnected()) return true;
  if (state().NoticesHandled != noticesBefore) state().ConnectFailureTold = true;
  return false;
}

void SendPacket(const QString& text) {
  if (!IsConnected()) return;
  LobbySocket().SendData(text);
  Yield();
}

void CloseAll() {
  if (LobbyConnection* connection = ExistingConnection()) connection->Close();
  using lobby::Window;
  for (Window window : {Window::DeleteAccount, Window::Login, Window::NewAccount, Window::Status, Window::Lobby})
    lobby::Windows().HideIfShown(window);
}

}  // namespace modClientTCP
