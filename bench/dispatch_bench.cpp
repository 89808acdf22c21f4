// A realistic mixed stream of server messages (chat lines in every colour,
// away notices, rooms, and now and then the list of 500 players online)
// through the socket's data arrival, ReceiveData and HandlePacket into the
// real, shown, offscreen lobby window, from a fresh program each time.
// Figures: messages_per_s for streams of 1,000 to 100,000 messages (flat
// when the cost is linear in the stream), beside the same stream cut into
// messages only (framing only, the foundation's figure for this stream).

#include "BenchProgram.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "support/MemorySocket.h"
#include "support/Wire.h"
#include "ui/Windows.h"
#include "ui/frmMain.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Of every 1,000 messages: one list of 500 players, 9 rooms, 10 away
// notices and 980 chat lines.
struct Stream {
  QByteArray bytes;
  int messages = 0;
};

Stream MixedStream(int messages) {
  QByteArray players =
      "onlinelist\0"
      "500\0"_ba;
  for (int i = 0; i < 500; ++i) players += "player" + QByteArray::number(i) + "\0x\0"_ba;
  players += '\xED';
  const QByteArray chatKeywords[] = {"saymsg", "saymsg", "saymsg", "globalmsg", "broadcastmsg", "playermsg"};
  Stream stream;
  for (; stream.messages < messages; ++stream.messages) {
    const int i = stream.messages;
    const QByteArray n = QByteArray::number(i);
    switch (i % 1000) {
      case 0:
        stream.bytes += players;
        break;
      case 100:
      case 200:
      case 300:
      case 400:
      case 500:
      case 600:
      case 700:
      case 800:
      case 900:
        stream.bytes +=
            Wire::Message({"roomdata", n, "r", QByteArray("Room " + n + " for the friendly game of the evening"), "d",
                           "3", QByteArray::number(i % 7), "9", "x"});
        break;
      default:
        if (i % 100 == 50) {
          stream.bytes += Wire::Message({"playeraway", QByteArray("player" + QByteArray::number(i % 500)), "lunch"});
        } else {
          stream.bytes += Wire::Message({chatKeywords[i % 6],
                                         QByteArray("player" + QByteArray::number(i % 500) +
                                                    ": a line of chat number " + n + ", about as long as most"),
                                         QByteArray::number(i % 16)});
        }
    }
  }
  return stream;
}

constexpr qsizetype kArrival = 16 * 1024;  // about what one read of the socket brings

void Run(benchmark::State& state, bool handle) {
  const Stream stream = MixedStream(int(state.range(0)));
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir folder;
    MemorySocket* socket = nullptr;
    std::unique_ptr<Program> program = NewBenchProgram(folder, [&socket] {
      auto memory = std::make_unique<MemorySocket>();
      memory->state = Socket::kConnected;
      socket = memory.get();
      return memory;
    });
    ui::frmMain& lobby = program->windows().frmMain();
    lobby.show();
    // The baseline: the same stream cut into messages by a connection of its
    // own that only counts them, beside the same shown lobby.
    qsizetype framed = 0;
    std::unique_ptr<modClientTCP::LobbyConnection> counting;
    if (!handle) {
      auto memory = std::make_unique<MemorySocket>();
      memory->state = Socket::kConnected;
      socket = memory.get();
      counting = std::make_unique<modClientTCP::LobbyConnection>(
          std::move(memory), [&framed](const QString& message) { framed += message.size(); });
    }
    QCoreApplication::processEvents();
    state.ResumeTiming();

    QElapsedTimer timer;
    timer.start();
    for (qsizetype at = 0; at < stream.bytes.size(); at += kArrival) {
      socket->arrive(QByteArrayView(stream.bytes).sliced(at, std::min(kArrival, stream.bytes.size() - at)));
      QCoreApplication::processEvents();  // the event loop runs between two reads
    }
    seconds += double(timer.nsecsElapsed()) / 1e9;
    benchmark::DoNotOptimize(framed);

    state.PauseTiming();
    counting.reset();
    program.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.counters["messages_per_s"] = double(stream.messages) * double(state.iterations()) / seconds;
  state.counters["MiB_per_s"] = double(stream.bytes.size()) * double(state.iterations()) / seconds / (1024.0 * 1024.0);
}

void BM_Dispatch(benchmark::State& state) { Run(state, true); }
void BM_FramingOnly(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_Dispatch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FramingOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
