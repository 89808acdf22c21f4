// The lobby window and its chat log under load:
//  - BM_LobbyPeakMemory: the process's peak resident memory with the lobby
//    shown, then with its home tab shown (the web engine's own processes
//    counted apart). Runs first, before anything else has grown the peak.
//  - BM_LobbyCreation: creating the lobby window and running its load step.
//  - BM_ChatLog/AddChatLine against BM_ChatLog/PlainInsertion: 200,000
//    coloured lines into the real chat log, and the same lines put straight
//    into the same widget, without the time stamp and colour look-up, as the
//    baseline.
//    Lines per second are taken over 10,000 lines from 1k, 50k and 200k lines
//    already in the log; the memory per line from the resident size before
//    and after.
#include "BenchProgram.h"
#include "app/Program.h"
#include "chatview/ChatLogView.h"
#include "platform/TcpSocket.h"
#include "platform/widgets/MessageBoxDialogs.h"
#include "platform/widgets/WebView.h"
#include "ui/ChatLog.h"
#include "ui/Windows.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTabWidget>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

Platform LobbyPlatform(bool webEngine) {
  Platform p = BenchPlatform(QStringLiteral(VINTREL_PROGRAM_DIR), [] { return std::make_unique<TcpSocket>(); },
                             {QStringLiteral("127.0.0.1"), 1});
  if (webEngine) p.newWebPage = WebPagesFromModule(WebEngineModulePaths(QStringLiteral(VINTREL_PROGRAM_DIR)));
  return p;
}

void RunEventLoopFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

double ResidentMiB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  return statm.readAll().split(' ').value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The resident memory of this process's children (the web engine's helpers).
double ChildrenRssMiB() {
  double kib = 0;
  const QString self = QString::number(getpid());
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile status(QStringLiteral("/proc/") + pid + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly)) continue;
    bool child = false;
    double rss = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("PPid:")) child = line.mid(5).trimmed() == self.toLatin1();
      if (line.startsWith("VmRSS:")) rss = line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    if (child) kib += rss;
  }
  return kib / 1024.0;
}

QString ChatText(int line) {
  return QStringLiteral("player%1: a line of chat number %2, about as long as most").arg(line % 97).arg(line);
}

void BM_LobbyPeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    Program program(LobbyPlatform(true));
    ui::frmMain& lobby = program.windows().frmMain();
    lobby.show();
    RunEventLoopFor(500);
    state.counters["peak_MiB_without_home"] = PeakRssMiB();
    lobby.SSTab1->setCurrentIndex(3);
    RunEventLoopFor(4000);  // the engine starts and renders the page
    state.counters["peak_MiB_with_home"] = PeakRssMiB();
    state.counters["engine_children_MiB"] = ChildrenRssMiB();
  }
}
BENCHMARK(BM_LobbyPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LobbyCreation(benchmark::State& state) {
  Program program(LobbyPlatform(false));
  ui::Windows& windows = program.windows();
  windows.frmLogin();  // made once by the first lobby; not part of the lobby's cost
  for (auto _ : state) {
    ui::frmMain& lobby = windows.frmMain();
    state.PauseTiming();
    lobby.Relogging = true;
    windows.Unload(lobby);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LobbyCreation)->Unit(benchmark::kMillisecond);

using AddLine = std::function<void(chatview::ChatLogView&, const QString&, int)>;

// The baseline: the same text and colours at the end, nothing else.
void PlainInsertion(chatview::ChatLogView& box, const QString& text, int colour) {
  box.AppendText(QString(QStringLiteral("\r\n") + text), modText::PaletteColour(colour)->rgb());
}

void FillChatLog(benchmark::State& state, const AddLine& add) {
  constexpr int kWindow = 10000;
  constexpr int kMarks[] = {1000, 50000, 200000};
  constexpr int kTotal = 200000 + kWindow;
  for (auto _ : state) {
    Program program(LobbyPlatform(false));
    ui::frmMain& lobby = program.windows().frmMain();
    lobby.show();
    chatview::ChatLogView& log = *lobby.txtChat;
    const double residentBefore = ResidentMiB();
    QElapsedTimer all;
    all.start();
    QElapsedTimer window;
    for (int line = 0; line < kTotal; ++line) {
      for (int mark : kMarks) {
        if (line == mark) window.start();
        if (line == mark + kWindow)
          state.counters["lines_per_s_at_" + std::to_string(mark / 1000) + "k"] =
              kWindow * 1e9 / double(window.nsecsElapsed());
      }
      add(log, ChatText(line), line % 16);
      if (line % 1000 == 999) QCoreApplication::processEvents();  // repaint as the event loop would
    }
    state.counters["lines_per_s_at_200k"] = kWindow * 1e9 / double(window.nsecsElapsed());
    state.counters["lines_per_s_overall"] = kTotal * 1e9 / double(all.nsecsElapsed());
    QCoreApplication::processEvents();
    state.counters["KiB_per_line"] = (ResidentMiB() - residentBefore) * 1024.0 / kTotal;
  }
}

void BM_ChatLog_AddChatLine(benchmark::State& state) { FillChatLog(state, &modText::AddChatLine); }
void BM_ChatLog_PlainInsertion(benchmark::State& state) { FillChatLog(state, &PlainInsertion); }
BENCHMARK(BM_ChatLog_PlainInsertion)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatLog_AddChatLine)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
