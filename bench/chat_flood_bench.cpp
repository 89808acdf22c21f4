// 100,000 coloured chat lines from a loopback peer into the real client (its
// TCP socket, the receive path, the handlers and the shown lobby's chat
// log), timed from the first byte sent until a message sent after them has
// been handled. Figures: lines_per_s, and the resident memory that each line
// kept in the log costs (KiB_per_line, measured once the log holds them all;
// log_KiB_per_line is the part the log's own text and records take);
// with every preference off (/0) and with ShowTimes on (/1).
// BM_RoomFlood: the same 100,000 lines as room lines into a room's tab
// shown, and as lobby lines into the lobby's log shown, in one run (in
// either order): room_vs_lobby is the room's lines_per_s over the lobby's.
// BM_ChatFloodKept: 1,000,000 lines into a log that keeps 200,000, in five
// parts; the resident memory once the log is full and at the end.
// BM_ChatBurst: bursts of 1,000 lines into a log holding 100,000, each timed
// from its last byte written until the log's view has painted it whole.
// BM_JoinFlood: 1,000,000 playerjoined (in index order, as a server sends
// them) into the shown lobby's player list, beside 100,000 chat lines in the
// same run: joins_per_s against lines_per_s (the per-message budget), and
// the longest the event loop went without turning (worst_stall_ms, what a
// typed line would wait).

#include "BenchProgram.h"
#include "ChatFlood.h"
#include "ChatLogProbe.h"
#include "net/modClientTCP.h"
#include "platform/Preferences.h"
#include "platform/TcpSocket.h"
#include "support/LoopbackPeer.h"
#include "ui/PlayerListModel.h"
#include "ui/RoomTabs.h"
#include "ui/Windows.h"
#include "ui/frmMain.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QTabBar>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLines = 100000;

// The real client, its lobby shown and settled, connected to a loopback peer.
struct ConnectedLobby {
  LoopbackPeer peer;
  QTemporaryDir folder;
  std::unique_ptr<Program> program;

  // False, with the benchmark told why, when there is no loopback connection.
  bool connect(benchmark::State& state) {
    program = NewBenchProgram(folder, [] { return std::make_unique<TcpSocket>(); }, {u"127.0.0.1"_s, peer.port()});
    modClientTCP::LoadServerAddress();
    if (!modClientTCP::ConnectToServer() || !peer.waitForClient()) {
      state.SkipWithError("no loopback connection");
      return false;
    }
    lobby().show();
    waitUntil([] { return false; }, 200);
    return true;
  }
  ui::frmMain& lobby() { return program->windows().frmMain(); }
};

void BM_ChatFlood(benchmark::State& state) {
  Preferences::Write(Preferences::Flag::ShowTimes, state.range(0) == 1);
  const QByteArray flood = ChatLines(0, kLines);
  for (auto _ : state) {
    ConnectedLobby client;
    if (!client.connect(state)) return;
    ui::frmMain& lobby = client.lobby();
    LoopbackPeer& peer = client.peer;
    const double residentBefore = ResidentKiB();

    const std::optional<double> flooded = TimedFlood(peer, lobby, flood, kLines);
    if (!flooded) return state.SkipWithError("the flood was not handled whole");
    const double seconds = *flooded;
    waitUntil([] { return false; }, 200);  // the last burst lands in the view
    state.SetIterationTime(seconds);
    state.counters["lines_per_s"] = kLines / seconds;
    state.counters["KiB_per_line"] = (ResidentKiB() - residentBefore) / kLines;
    state.counters["resident_MiB"] = ResidentKiB() / 1024.0;
    if (const auto log = LogKiBOf(*lobby.txtChat)) state.counters["log_KiB_per_line"] = *log / kLines;
  }
}
BENCHMARK(BM_ChatFlood)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The lobby's lines as lines of the room main.
QByteArray RoomLines(int first, int count) {
  QByteArray bytes = ChatLines(first, count);
  bytes.replace("saymsg\0"_ba, "roommsg\0main\0"_ba);
  return bytes;
}

// Sends the lines and a marker; the seconds until the marker is handled, once
// `log` holds `lines` more lines than before.
std::optional<double> TimedLines(LoopbackPeer& peer, ui::frmMain& lobby, chatview::ChatLogView& log,
                                 const QByteArray& lines, int count, const QByteArray& marker) {
  const qsizetype expected = LineCountOf(log) + count;
  QElapsedTimer timer;
  timer.start();
  peer.send(lines);
  peer.send(TitleMarker(marker));
  const QString title = QString::fromLatin1(marker);
  const bool handled = waitUntil([&] { return lobby.windowTitle().startsWith(title); }, 120000);
  const double seconds = double(timer.nsecsElapsed()) / 1e9;
  if (!handled || LineCountOf(log) != expected) return std::nullopt;
  return seconds;
}

void BM_RoomFlood(benchmark::State& state) {
  Preferences::Write(Preferences::Flag::ShowTimes, false);
  const bool roomFirst = state.range(0) == 1;
  const QByteArray lobbyLines = ChatLines(0, kLines), roomLines = RoomLines(0, kLines);
  for (auto _ : state) {
    ConnectedLobby client;
    if (!client.connect(state)) return;
    ui::frmMain& lobby = client.lobby();
    client.peer.send(
        "loginok\0"
        "1\0ann\0"
        "0\0\0"
        "0\0rooms\0\xED"_ba +
        "roomjoined\0main\0"
        "1\0ann\0\xED"_ba);
    if (!waitUntil([&] { return lobby.roomTabs->LogOf(u"main"_s) != nullptr; }, 10000))
      return state.SkipWithError("the room was not joined");
    waitUntil([] { return false; }, 200);
    QTabBar& tabs = lobby.roomTabs->Bar();
    std::optional<double> room, lobbyChat;
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == roomFirst) {
        tabs.setCurrentIndex(1);
        waitUntil([] { return false; }, 200);
        room = TimedLines(client.peer, lobby, *lobby.roomTabs->LogOf(u"main"_s), roomLines, kLines, "Room over");
      } else {
        tabs.setCurrentIndex(0);
        waitUntil([] { return false; }, 200);
        lobbyChat = TimedLines(client.peer, lobby, *lobby.txtChat, lobbyLines, kLines, "Lobby over");
      }
    }
    if (!room || !lobbyChat) return state.SkipWithError("a flood was not handled whole");
    state.SetIterationTime(*room);
    state.counters["room_lines_per_s"] = kLines / *room;
    state.counters["lobby_lines_per_s"] = kLines / *lobbyChat;
    state.counters["room_vs_lobby"] = *lobbyChat / *room;
  }
}
BENCHMARK(BM_RoomFlood)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

QByteArray Marker(int part) { return TitleMarker("Part " + QByteArray::number(part)); }

void BM_ChatFloodKept(benchmark::State& state) {
  constexpr int kKept = 200000, kParts = 5;
  Preferences::Write(Preferences::Flag::ShowTimes, false);
  Preferences::SetScrollbackLines(kKept);
  for (auto _ : state) {
    ConnectedLobby client;
    if (!client.connect(state)) return;
    ui::frmMain& lobby = client.lobby();
    LoopbackPeer& peer = client.peer;
    double seconds = 0, residentFull = 0;
    for (int part = 1; part <= kParts; ++part) {
      const QByteArray lines = ChatLines((part - 1) * kKept, kKept);
      QElapsedTimer timer;
      timer.start();
      peer.send(lines);
      peer.send(Marker(part));
      const QString title = u"Part "_s + QString::number(part);
      if (!waitUntil([&] { return lobby.windowTitle().startsWith(title); }, 120000)) {
        state.SkipWithError("a part was not handled whole");
        return;
      }
      const double partSeconds = double(timer.nsecsElapsed()) / 1e9;
      seconds += partSeconds;
      waitUntil([] { return false; }, 200);
      if (part == 1) {
        residentFull = ResidentKiB();
        state.counters["lines_per_s_filling"] = kKept / partSeconds;
      }
    }
    if (LineCountOf(*lobby.txtChat) != kKept) {
      state.SkipWithError("the log does not hold the lines it keeps");
      return;
    }
    state.SetIterationTime(seconds);
    state.counters["lines_per_s"] = kParts * kKept / seconds;  // filling and then dropping the oldest
    state.counters["resident_MiB_at_200k"] = residentFull / 1024.0;
    state.counters["resident_MiB_at_1M"] = ResidentKiB() / 1024.0;
    state.counters["growth_MiB"] = (ResidentKiB() - residentFull) / 1024.0;
  }
  Preferences::SetScrollbackLines(0);
}
BENCHMARK(BM_ChatFloodKept)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ChatBurst(benchmark::State& state) {
  constexpr int kBurst = 1000, kBursts = 10;
  Preferences::Write(Preferences::Flag::ShowTimes, false);
  for (auto _ : state) {
    ConnectedLobby client;
    if (!client.connect(state)) return;
    ui::frmMain& lobby = client.lobby();
    client.peer.send(ChatLines(0, kLines));
    client.peer.send(Marker(0));
    if (!waitUntil([&] { return lobby.windowTitle().startsWith(u"Part 0"_s); }, 120000)) {
      state.SkipWithError("the first lines were not handled");
      return;
    }
    waitUntil([] { return false; }, 300);
    std::vector<double> times;
    for (int burst = 0; burst < kBursts; ++burst) {
      const QByteArray lines = ChatLines(kLines + burst * kBurst, kBurst);
      const qsizetype expected = LineCountOf(*lobby.txtChat) + kBurst;
      QElapsedTimer clock;
      PaintProbe probe(*lobby.txtChat, expected, clock);
      client.peer.send(lines);  // flushed: its last byte is written
      clock.start();
      if (!waitUntil([&] { return probe.done(); }, 10000)) {
        state.SkipWithError("a burst was never painted whole");
        return;
      }
      times.push_back(probe.milliseconds());
      waitUntil([] { return false; }, 100);
    }
    std::sort(times.begin(), times.end());
    state.SetIterationTime(times[times.size() / 2] / 1000.0);
    state.counters["median_ms_to_painted"] = times[times.size() / 2];
    state.counters["worst_ms_to_painted"] = times.back();
    state.counters["best_ms_to_painted"] = times.front();
  }
}
BENCHMARK(BM_ChatBurst)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

QByteArray Joins(int count) {
  QByteArray bytes =
      "onlinelist\0"
      "1\0"
      "ann\0"
      "1\0\xED"_ba;
  for (int i = 0; i < count; ++i)
    bytes += "playerjoined\0stranger"_ba + QByteArray::number(i) + '\0' + QByteArray::number(i + 2) + "\0\xED"_ba;
  return bytes;
}

void BM_JoinFlood(benchmark::State& state) {
  constexpr int kJoins = 1000000;
  Preferences::Write(Preferences::Flag::ShowTimes, false);
  const QByteArray joins = Joins(kJoins);
  const QByteArray lines = ChatLines(0, kLines);
  for (auto _ : state) {
    ConnectedLobby client;
    if (!client.connect(state)) return;
    ui::frmMain& lobby = client.lobby();
    const std::optional<double> chat = TimedFlood(client.peer, lobby, lines, kLines);
    if (!chat) return state.SkipWithError("the chat lines were not handled whole");
    // A timer that should ring every 10 ms: how late it rings is how long a
    // typed line would have waited.
    QElapsedTimer sinceTurn;
    qint64 worstStall = 0;
    QTimer turns;
    turns.setInterval(10);
    QObject::connect(&turns, &QTimer::timeout, [&] { worstStall = std::max(worstStall, sinceTurn.restart()); });
    QElapsedTimer timer;
    timer.start();
    client.peer.send(joins);
    client.peer.send(TitleMarker("Joins over"));
    sinceTurn.start();
    turns.start();
    const bool handled = waitUntil([&] { return lobby.windowTitle().startsWith(u"Joins over"_s); }, 600000);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    turns.stop();
    if (!handled || lobby.players->rowCount() != kJoins + 1)
      return state.SkipWithError("the joins were not listed whole");
    state.SetIterationTime(seconds);
    state.counters["joins_per_s"] = kJoins / seconds;
    state.counters["lines_per_s"] = kLines / *chat;
    state.counters["joins_per_line_time"] = (kJoins / seconds) / (kLines / *chat);
    state.counters["worst_stall_ms"] = double(worstStall);
    state.counters["resident_MiB"] = ResidentKiB() / 1024.0;
  }
}
BENCHMARK(BM_JoinFlood)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
