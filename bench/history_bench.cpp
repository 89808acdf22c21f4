// What keeping the lobby's lines costs the store, and what the history
// costs a player who arrives:
//   KeepLines/B/N   N lines kept per transaction on backend B (0 SQLite, 1
//                   PostgreSQL, its own throw-away cluster): the time per
//                   line and the database's growth per line.
//   ArrivalReplay/N the bytes of the replay a player taking the history is
//                   sent on arrival, N lines of typical chat.
//   HistoryStorm/H  (history_storm.cpp) a login storm with and without it.
#include "lobby_load_bench_postgres.h"
#include "server/protocol/Messages.h"
#include "server/store/ChatHistory.h"
#include "server/store/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

lobbyd::KeptLine typicalLine(int i) {
  return {0,
          {},
          1'798'000'000'000 + i,
          u"player%1: see you at the chess table in five minutes"_s.arg(i % 100),
          15,
          u"player%1"_s.arg(i % 100)};
}

qint64 databaseBytes(lobbyd::Database& db, const QString& file) {
  if (db.backend() == lobbyd::Backend::Sqlite) {
    QFileInfo main(file), wal(file + u"-wal"_s);
    QSqlQuery& q = db.run(u"SELECT page_count * page_size AS n FROM pragma_page_count(), pragma_page_size()"_s);
    return q.next() ? lobbyd::Column(q, "n").toLongLong() : main.size() + wal.size();
  }
  QSqlQuery& q = db.run(u"SELECT pg_total_relation_size('chat_history') AS n"_s);
  return q.next() ? lobbyd::Column(q, "n").toLongLong() : -1;
}

void KeepLines(benchmark::State& state) {
  const bool postgres = state.range(0) == 1;
  const int batch = int(state.range(1));
  const QTemporaryDir folder;
  std::unique_ptr<LoadBench::BenchPostgres> cluster;
  QString target = folder.filePath(u"lobby.sqlite"_s);
  if (postgres) {
    cluster = std::make_unique<LoadBench::BenchPostgres>();
    if (cluster->unavailable()) return state.SkipWithError(qPrintable(*cluster->unavailable()));
    target = cluster->target();
  }
  lobbyd::Database db;
  QString error;
  if (!db.open(target, &error)) return state.SkipWithError(qPrintable(error));
  lobbyd::ChatHistory history(db);
  const qint64 before = databaseBytes(db, target);
  qint64 kept = 0;
  for (auto _ : state) {
    QList<lobbyd::KeptLine> lines;
    for (int i = 0; i < batch; ++i) lines.append(typicalLine(int(kept) + i));
    if (!db.transaction([&] { return history.insert(lines); })) return state.SkipWithError("insert failed");
    kept += batch;
  }
  if (postgres) db.run(u"VACUUM ANALYZE chat_history"_s);
  state.counters["us_per_line"] =
      benchmark::Counter(double(kept), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_line"] = double(databaseBytes(db, target) - before) / double(std::max<qint64>(kept, 1));
}

void ArrivalReplay(benchmark::State& state) {
  const int count = int(state.range(0));
  qint64 bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (int i = 0; i < count; ++i) {
      lobbyd::KeptLine line = typicalLine(i);
      line.id = 1'000'000 + i;
      bytes += lobbyd::Out::HistoryMsg({}, line).size();
    }
    bytes += lobbyd::Out::HistoryEnd({}, 1'000'000 + count).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = double(bytes);
  state.counters["bytes_per_line"] = double(bytes) / std::max(1, count);
}

BENCHMARK(KeepLines)
    ->UseRealTime()
    ->ArgNames({"pg", "batch"})
    ->Args({0, 1})
    ->Args({0, 50})
    ->Args({1, 1})
    ->Args({1, 50});
BENCHMARK(ArrivalReplay)->Arg(0)->Arg(50);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
