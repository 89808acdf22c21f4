#include "core/Ansi.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "platform/Socket.h"

#include <QPointer>

namespace {

// A server that never ends its message loses its connection, not our memory.
constexpr qsizetype kMaxUnterminatedBytes = 4 * 1024 * 1024;
// Modal boxes and yields nest ReceiveData in itself; past this depth an
// arrival only appends and an outer run handles its messages, in order.
constexpr int kMaxReceiveDepth = 8;

// Also tells whether the connection is still there: a handler may unload
// the lobby window, which takes its connection along.
struct DepthGuard {
  explicit DepthGuard(modClientTCP::LobbyConnection& connection) : connection_(&connection) {
    ++connection.receiveDepth;
  }
  ~DepthGuard() {
    if (connection_) --connection_->receiveDepth;
  }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  bool alive() const { return !connection_.isNull(); }

 private:
  QPointer<modClientTCP::LobbyConnection> connection_;
};

}  // namespace

namespace modClientTCP {

void ReceiveData(LobbyConnection& connection, std::int64_t bytes) {
  connection.RecvBuffer.append(connection.socket().GetData(bytes));
  if (connection.RecvBuffer.unterminatedSize() > kMaxUnterminatedBytes) {
    connection.Drop();
    connection.RecvBuffer.dropUnterminated();
  }
  if (connection.receiveDepth >= kMaxReceiveDepth) return;

  const DepthGuard guard(connection);
  // Each pass starts from the shared buffer as the last handler left it: a
  // nested run may have taken messages meanwhile.
  QString text;  // reused: most handlers keep no copy, so its capacity serves the next message
  while (auto message = connection.RecvBuffer.next()) {
    if (message->isEmpty()) continue;
    text.resize(0);
    Ansi::decodeAppend(*message, text);
    connection.handle(text);
    if (!guard.alive()) return;
  }
}

}  // namespace modClientTCP
