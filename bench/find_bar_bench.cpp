// The chat log's find bar on a long log:
//  - BM_FindBar/<lines>: a log of that many lines (1,000,000 in a full run);
//    the find bar opened and "alpha" typed a key at a time, Backspace back
//    to "a", then "l". Counters: the longest and the mean time a key
//    holds the window (from the key to the return of its handler, the first
//    slice included), the time until the search has counted every match,
//    the resident memory before opening, at its highest while searching,
//    and after closing, all beside the baseline.
//  - The baseline, in the same run: one pass of QString::indexOf over a
//    plain-text copy of the same log, the least a search that reads every
//    line must cost (key_over_scan = longest key / that pass).
#include "BenchProgram.h"
#include "chatview/ChatFindBar.h"
#include "chatview/ChatLogView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>

namespace {

double ResidentMiB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  return statm.readAll().split(' ').value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

QString LogText(int lines) {
  QString text;
  text.reserve(qsizetype(lines) * 48);
  for (int i = 0; i < lines; ++i) {
    if (i) text += u'\n';
    text += QStringLiteral("player%1: the alpha and beta of line %2").arg(i % 977).arg(i);
  }
  return text;
}

void BM_FindBar(benchmark::State& state) {
  const int lines = int(state.range(0));
  QWidget window;
  window.resize(800, 600);
  auto* log = new chatview::ChatLogView(&window);
  log->setGeometry(0, 0, 800, 560);
  log->setPlainText(LogText(lines));
  chatview::ChatFindBar bar(*log, &window);
  window.show();
  QCoreApplication::processEvents();

  // The baseline: one plain pass over the text.
  QElapsedTimer clock;
  {
    const QString copy = log->toPlainText();
    clock.start();
    qsizetype found = 0;
    for (qsizetype at = copy.indexOf(u"alpha", 0, Qt::CaseInsensitive); at >= 0;
         at = copy.indexOf(u"alpha", at + 5, Qt::CaseInsensitive))
      ++found;
    benchmark::DoNotOptimize(found);
  }
  const double scanMs = double(clock.nsecsElapsed()) / 1e6;

  double longestKey = 0, totalKeys = 0, searchMs = 0, before = 0, highest = 0, after = 0;
  int keys = 0;
  for (auto _ : state) {
    before = ResidentMiB();
    highest = before;
    bar.Open();
    const auto key = [&](Qt::Key k) {
      clock.start();
      QTest::keyClick(bar.txtFind, k, Qt::NoModifier);
      const double ms = double(clock.nsecsElapsed()) / 1e6;
      longestKey = std::max(longestKey, ms);
      totalKeys += ms;
      ++keys;
    };
    for (const char c : std::string_view("alpha")) key(Qt::Key(Qt::Key_A + (c - 'a')));
    for (int i = 0; i < 4; ++i) key(Qt::Key_Backspace);
    key(Qt::Key_L);
    clock.start();
    while (bar.Searching()) {
      QCoreApplication::processEvents();
      highest = std::max(highest, ResidentMiB());
    }
    searchMs = double(clock.nsecsElapsed()) / 1e6;
    benchmark::DoNotOptimize(bar.MatchCount());
    bar.Close();
    QCoreApplication::processEvents();
    after = ResidentMiB();
    state.SetIterationTime(searchMs / 1000.0);
  }
  state.counters["key_ms_longest"] = longestKey;
  state.counters["key_ms_mean"] = keys ? totalKeys / keys : 0;
  state.counters["search_all_ms"] = searchMs;
  state.counters["scan_baseline_ms"] = scanMs;
  state.counters["key_over_scan"] = scanMs > 0 ? longestKey / scanMs : 0;
  state.counters["rss_before_MiB"] = before;
  state.counters["rss_highest_MiB"] = highest;
  state.counters["rss_after_close_MiB"] = after;
  state.counters["matches"] = double(bar.MatchCount());
}
BENCHMARK(BM_FindBar)->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
