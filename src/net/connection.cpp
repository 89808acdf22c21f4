#include "app/Program.h"
#include "core/Numbers.h"
#include "data/ModINI.h"
#include "net/modClientTCP.h"
#include "platform/Yield.h"
#include "ui/Windows.h"
#include "ui/frmAccount.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"
#include "ui/frmSendGetData.h"

namespace {
constexpr std::uint32_t kConnectWaitMilliseconds = 3000;
// The connection wait yields, then sleeps this long at most before it looks
// again, so it does not spin a core for three seconds.
constexpr int kConnectPollMilliseconds = 5;
}  // namespace

namespace modClientTCP {

State& state() { return Program::instance().tcp; }

Socket& LobbySocket() { return Program::instance().windows().frmMain().socket(); }

void LoadServerAddress() {
  state().RecvBuffer.clear();
  Socket& socket = LobbySocket();
  const QString config = ModINI::ConfigFile();
  socket.RemoteHost = ModINI::ReadINI(QStringLiteral("IPCONFIG"), QStringLiteral("IP"), config);
  const auto port = Numbers::LeadingLong(ModINI::ReadINI(QStringLiteral("IPCONFIG"), QStringLiteral("PORT"), config));
  socket.RemotePort = port && *port >= 0 && *port <= 65535 ? *port : 0;
}

bool IsConnected() { return LobbySocket().State() == Socket::kConnected; }

bool ConnectToServer() {
  if (IsConnected()) return true;
  Platform& platform = Program::instance().platform();
  const std::uint32_t start = platform.ticks->Now();
  Socket& socket = LobbySocket();
  socket.Close();
  // The built-in server, not IPCONFIG: which server a build talks to is not
  // a user setting.
  if (socket.State() == Socket::kClosed) socket.Connect(platform.server.host, platform.server.port);
  for (;;) {
    const std::uint32_t elapsed = platform.ticks->Now() - start;  // modulo 2^32: survives the wrap
    if (IsConnected() || elapsed > kConnectWaitMilliseconds) break;
    YieldAndWait(kConnectPollMilliseconds);
  }
  return IsConnected();
}

void SendPacket(const QString& text) {
  if (!IsConnected()) return;
  LobbySocket().SendData(text);
  Yield();
}

void CloseAll() {
  ui::Windows& windows = Program::instance().windows();
  if (auto* lobby = windows.find<ui::frmMain>()) lobby->socket().Close();
  windows.HideIfShown<ui::frmDeleteAccount>();
  windows.HideIfShown<ui::frmLogin>();
  windows.HideIfShown<ui::frmAccount>();
  windows.HideIfShown<ui::frmSendGetData>();
  windows.HideIfShown<ui::frmMain>();
}

}  // namespace modClientTCP
