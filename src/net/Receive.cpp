#include "core/Ansi.h"
#include "net/LobbyConnection.h"
#include "platform/Platform.h"
#include "platform/Socket.h"
#include "platform/Ticks.h"

#include <QPointer>
#include <QTimer>

namespace {

// A server that never ends its message loses its connection, not our memory.
constexpr qsizetype kMaxUnterminatedBytes = 4 * 1024 * 1024;
// Modal boxes and yields nest ReceiveData in itself; past this depth an
// arrival only appends and an outer run handles its messages, in order.
constexpr int kMaxReceiveDepth = 8;
// A flood is handled in slices of about this long, the event loop turning
// between them, so that the window answers the user however much the server
// sends at once.
constexpr std::uint32_t kSliceMs = 25;
// Only a flood is sliced: a few messages that arrive together are handled
// together, however long their handlers take.
constexpr int kSliceLeastMessages = 256;

}  // namespace

namespace modClientTCP {

// Also tells whether the connection is still there: a handler may unload
// the lobby window, which lets its connection go.
class LobbyConnection::DepthGuard {
 public:
  explicit DepthGuard(LobbyConnection& connection) : connection_(&connection) { ++connection.receiveDepth_; }
  ~DepthGuard() {
    if (connection_) --connection_->receiveDepth_;
  }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  bool alive() const { return !connection_.isNull(); }

 private:
  QPointer<LobbyConnection> connection_;
};

void LobbyConnection::ReceiveData(qint64 bytes) {
  recvBuffer_.Append(socket_->GetData(bytes));
  if (recvBuffer_.UnterminatedSize() > kMaxUnterminatedBytes) {
    Drop();
    recvBuffer_.DropUnterminated();
  }
  if (receiveDepth_ >= kMaxReceiveDepth) return;
  // The next slice is due: what came meanwhile waits for it, so that the
  // window turns between slices however fast the bytes come.
  if (receiveDepth_ == 0 && sliceDue_) return;

  const DepthGuard guard(*this);
  // Each pass starts from the shared buffer as the last handler left it: a
  // nested run may have taken messages meanwhile.
  QString text;  // reused: most handlers keep no copy, so its capacity serves the next message
  Ticks& ticks = *Platform::Installed().ticks;
  const std::uint32_t began = ticks.Now();
  bool sliced = false;
  int handled = 0;
  while (auto message = recvBuffer_.Next()) {
    if (message->isEmpty()) continue;
    text.resize(0);
    Ansi::DecodeAppend(*message, text);
    handle_(text);
    if (!guard.alive()) return;
    // Only the outermost run slices: a nested one returns to a handler.
    if (receiveDepth_ == 1 && ++handled >= kSliceLeastMessages && ticks.Now() - began >= kSliceMs) {
      sliced = true;
      break;
    }
  }
  if (burstDone_) {
    burstDone_(sliced);
    if (!guard.alive()) return;
  }
  if (sliced) {
    // A timer, not a queued call: Qt delivers calls queued meanwhile before
    // it looks at input or timers again, which would starve the window.
    sliceDue_ = true;
    QTimer::singleShot(1, this, [this] {
      sliceDue_ = false;
      ReceiveData(0);
    });
    return;
  }
  // A flood leaves megabytes allocated that the next message never needs.
  recvBuffer_.ReleaseIdle();
}

}  // namespace modClientTCP
