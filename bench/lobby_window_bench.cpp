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
//  - BM_FindInChat: the find bar in a log of 1,000,000 lines, a text first
//    found near the top, in the middle, on the last line, and nowhere. For
//    each: ms_<where>_key, from the text typed until its handler returns;
//    ms_<where>_shown, until the view has painted that match selected (or
//    the bar says "no match"); ms_<where>_counted, until every match has
//    been counted. The event loop runs between, as it would for a user.
#include "BenchProgram.h"
#include "ChatLogProbe.h"
#include "app/Program.h"
#include "chatview/ChatFindBar.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextCursor>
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

using AddLine = std::function<void(ChatLogWidget&, const QString&, int)>;

// The baseline: the same text and colours at the end, nothing else.
template <class Log>
void PlainInsertionInto(Log& box, const QString& text, int colour) {
  if constexpr (requires { box.AppendText(text, std::nullopt); }) {
    box.AppendText(QString(QStringLiteral("\r\n") + text), modText::PaletteColour(colour)->rgb());
  } else {
    QTextCursor end(box.document());
    end.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(*modText::PaletteColour(colour));
    end.insertText(QStringLiteral("\r\n") + text, format);
  }
}

void PlainInsertion(ChatLogWidget& box, const QString& text, int colour) { PlainInsertionInto(box, text, colour); }

void FillChatLog(benchmark::State& state, const AddLine& add) {
  constexpr int kWindow = 10000;
  constexpr int kMarks[] = {1000, 50000, 200000};
  constexpr int kTotal = 200000 + kWindow;
  for (auto _ : state) {
    Program program(LobbyPlatform(false));
    ui::frmMain& lobby = program.windows().frmMain();
    lobby.show();
    ChatLogWidget& log = *lobby.txtChat;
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

void BM_FindInChat(benchmark::State& state) {
  constexpr int kLines = 1000000;
  const struct {
    const char* name;
    QString wanted;
  } searches[] = {
      {"near_top", QStringLiteral("chat number 1000,")},
      {"middle", QStringLiteral("chat number 500000,")},
      {"last_line", QStringLiteral("chat number 999999,")},
      {"nowhere", QStringLiteral("no such words")},
  };
  for (auto _ : state) {
    Program program(LobbyPlatform(false));
    ui::frmMain& lobby = program.windows().frmMain();
    lobby.show();
    for (int line = 0; line < kLines; ++line) {
      modText::AddChatLine(*lobby.txtChat, ChatText(line), line % 16);
      if (line % 1000 == 999) QCoreApplication::processEvents();
    }
    RunEventLoopFor(200);
    auto* find = lobby.findChild<chatview::ChatFindBar*>();
    if (!find) {
      state.SkipWithError("no find bar");
      return;
    }
    find->Open();
    RunEventLoopFor(100);
    double total = 0;
    ChatLogWidget& log = *lobby.txtChat;
    for (const auto& search : searches) {
      find->txtFind->clear();
      RunEventLoopFor(50);
      const std::string name = search.name;
      const bool anywhere = name != "nowhere";
      const auto shown = [&] {
        if (!anywhere) return !find->Searching() && find->lblMatches->text() == QStringLiteral("no match");
        const chatview::TextSpan match = find->Current();
        return !match.isNull() &&
               log.Lines().Slice(match.start, match.end(), u"\n").compare(search.wanted, Qt::CaseInsensitive) == 0;
      };
      QElapsedTimer clock;
      clock.start();
      find->txtFind->setText(search.wanted);  // searched as typed
      const double keyMs = double(clock.nsecsElapsed()) / 1e6;
      while (!shown() && clock.elapsed() < 60000) QCoreApplication::processEvents();
      log.viewport()->repaint();
      const double shownMs = double(clock.nsecsElapsed()) / 1e6;
      while (find->Searching() && clock.elapsed() < 60000) QCoreApplication::processEvents();
      const double countedMs = double(clock.nsecsElapsed()) / 1e6;
      if (!shown()) state.SkipWithError("the match was not shown");
      total += shownMs;
      state.counters["ms_" + name + "_key"] = keyMs;
      state.counters["ms_" + name + "_shown"] = shownMs;
      state.counters["ms_" + name + "_counted"] = countedMs;
      state.counters["matches_" + name] = find->MatchCount();
    }
    state.SetIterationTime(total / 1000.0);
  }
}
BENCHMARK(BM_FindInChat)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
