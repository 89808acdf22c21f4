// The receive path from the socket's data arrival to the call of the message
// handler, beside a baseline that only decodes the same bytes once and finds
// every terminator once. Figures: bytes_per_second of each pair.

#include "BenchProgram.h"
#include "core/Ansi.h"
#include "core/Framing.h"
#include "lobby/LobbyEvents.h"
#include "net/LobbyConnection.h"
#include "platform/Installed.h"
#include "platform/Platform.h"
#include "platform/Ticks.h"
#include "support/MemorySocket.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kMiB = 1024 * 1024;

// One benchmark input and the size of the arrivals it is cut into; the last arrival may be
// shorter.
struct Stream {
  QByteArray bytes;
  qsizetype pieceSize;
};

// Chat-sized messages in arrivals of 4 KiB.
Stream smallMessages(qsizetype total) {
  QByteArray bytes;
  bytes.reserve(total + 64);
  // Stops after the message that reaches the total. Messages are 49 to 52 bytes long, so the
  // overshoot stays within the 64 spare bytes. A 4 KiB piece holds about 80 of them and can end
  // inside one.
  for (int i = 0; bytes.size() < total; ++i)
    bytes += "saymsg\0"_ba + QByteArray::number(i % 16) + "\0player"_ba + QByteArray::number(i % 500) +
             ": a line of chat about the game\0\xED"_ba;
  return {bytes, 4 * 1024};
}

// One long message, just below the unterminated bound, in pieces.
Stream oneLongMessage(qsizetype pieceSize) {
  // The end byte comes only with the last arrival: 3 MiB plus 7 bytes make 769 pieces of 4 KiB or
  // 13 of 256 KiB. Rescanning the whole buffer on each arrival would show as a gap between the two
  // rows.
  QByteArray bytes = "news\0"_ba + QByteArray(3 * kMiB, 'n') + "\0\xED"_ba;
  return {bytes, pieceSize};
}

// The numbers must match the order of names in nameFor() and the DenseRange of both benchmarks, so
// change them together.
Stream streamFor(int which) {
  switch (which) {
    case 0: return smallMessages(1 * kMiB);
    case 1: return smallMessages(16 * kMiB);
    case 2: return oneLongMessage(4 * 1024);
    default: return oneLongMessage(256 * 1024);
  }
}

const char* nameFor(int which) {
  static const char* const names[] = {"small messages, 1 MiB", "small messages, 16 MiB", "3 MiB message, 4 KiB pieces",
                                      "3 MiB message, 256 KiB pieces"};
  return names[which];
}

// The lobby's connection on an in-memory socket, counting what it hands on.
class ReceivingProgram {
 public:
  ReceivingProgram()
      : socket_(new MemorySocket),
        connection_(std::unique_ptr<Socket>(socket_), [this](const QString& message) { handled_ += message.size(); }) {
    socket_->state = Socket::kConnected;
    platform_.ticks = std::make_unique<SystemTicks>();
  }

  MemorySocket& socket() { return *socket_; }
  qsizetype handled() const { return handled_; }

 private:
  // The receive path times its slices with the platform's ticks.
  Platform platform_;
  Installed<Platform> platformInstalled_{platform_};
  // The order matters: connection_ comes last, so the events, the pointer and the counter exist
  // before it and outlive it.
  lobby::LobbyEvents events_;
  Installed<lobby::LobbyEvents> eventsInstalled_{events_};
  MemorySocket* socket_;
  qsizetype handled_ = 0;
  modClientTCP::LobbyConnection connection_;
};

void Framing(benchmark::State& state) {
  const Stream stream = streamFor(static_cast<int>(state.range(0)));
  // One connection serves all iterations; each stream ends with a complete message, so no partial
  // one is left for the next round.
  ReceivingProgram program;
  for (auto _ : state) {
    for (qsizetype at = 0; at < stream.bytes.size(); at += stream.pieceSize)
      program.socket().arrive(QByteArrayView(stream.bytes).sliced(at, std::min(stream.pieceSize, stream.bytes.size() - at)));
  }
  benchmark::DoNotOptimize(program.handled());
  state.SetBytesProcessed(state.iterations() * stream.bytes.size());
  state.SetLabel(nameFor(static_cast<int>(state.range(0))));
}

void Baseline(benchmark::State& state) {
  const Stream stream = streamFor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QString text = Ansi::Decode(stream.bytes);
    qsizetype ends = 0;
    const char* data = stream.bytes.constData();
    const char* const stop = data + stream.bytes.size();
    while (const void* hit = std::memchr(data, Framing::kPacketEndByte, static_cast<size_t>(stop - data))) {
      ++ends;
      data = static_cast<const char*>(hit) + 1;
    }
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(ends);
  }
  state.SetBytesProcessed(state.iterations() * stream.bytes.size());
  state.SetLabel(nameFor(static_cast<int>(state.range(0))));
}

// Both run over the same inputs, so each Framing row has a Baseline row to compare with.
BENCHMARK(Framing)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
