#include "app/Program.h"
#include "core/Ansi.h"
#include "net/modClientTCP.h"
#include "platform/Socket.h"
#include "ui/Windows.h"
#include "ui/frmMain.h"

namespace {

// A server that never ends its message loses its connection, not our memory.
constexpr qsizetype kMaxUnterminatedBytes = 4 * 1024 * 1024;
// Modal boxes and yields nest ReceiveData in itself; past this depth an
// arrival only appends and an outer run handles its messages, in order.
constexpr int kMaxReceiveDepth = 8;

struct DepthGuard {
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  int& depth_;
};

}  // namespace

namespace modClientTCP {

void ReceiveData(std::int64_t bytes) {
  auto* lobby = Program::instance().windows().find<ui::frmMain>();
  if (!lobby) return;
  State& s = state();
  Socket& socket = lobby->socket();
  s.RecvBuffer.append(socket.GetData(bytes));
  if (s.RecvBuffer.unterminatedSize() > kMaxUnterminatedBytes) {
    socket.Close();
    s.RecvBuffer.dropUnterminated();
  }
  if (s.receiveDepth >= kMaxReceiveDepth) return;

  const DepthGuard guard(s.receiveDepth);
  // Each pass starts from the shared buffer as the last handler left it: a
  // nested run may have taken messages meanwhile.
  QString text;  // reused: most handlers keep no copy, so its capacity serves the next message
  while (auto message = s.RecvBuffer.next()) {
    if (message->isEmpty()) continue;
    text.resize(0);
    Ansi::decodeAppend(*message, text);
    if (s.packetHandler)
      s.packetHandler(text);
    else
      HandlePacket(text);
  }
}

}  // namespace modClientTCP
