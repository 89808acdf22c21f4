// The login storm rows of the lobby load benchmark:
//   PlayerStorm/N/S/D/R  N raw clients log in together over S servers (S > 1
//                      share one PostgreSQL database, S = 1 has its own
//                      SQLite file), D = 1 answering loginok's offer of
//                      player lists by difference, D = 2 that and several
//                      joins in one message, D = 0 neither; R > 0: they
//                      arrive R a second instead of all at once. Figures: the
//                      bytes sent to the clients until the lobby falls
//                      quiet (and their ratio to the least they could be:
//                      each client learning every name and index once, as
//                      one whole list), the time until all have logged in and until
//                      every client's list holds everyone, and how much the
//                      servers' resident size grew, per player. Then 5 players
//                      leave and log in again, one change every 300 ms:
//                      the bytes each change costs once the lobby is full.
//                      Then 4 of them say 5 lines each, 250 ms apart: the
//                      50th and 99th percentile of the time from a line's
//                      sending to its arrival at each client, and how many
//                      arrived. Beside them the crowd's own CPU seconds in
//                      the storm and the chat, and its busiest core's share
//                      (near 1: the crowd, not the lobby, set the pace), and
//                      the servers' CPU time per delivered chat line.
// The crowd runs in one process per core of --crowd-cores, each pinned
// there, and the servers on --server-cores (run the benchmark itself under
// taskset on the servers' cores: PostgreSQL starts from it).
// N is capped by this process's descriptor limit (raised as far as it
// goes); "clients" says how many ran. The change and chat figures are -1
// when the storm did not settle within its five minutes. The servers hash
// at the minimum cost, so the storm measures the lobby, not the key
// derivation. Each row ends by itself within about seven minutes.

#include "lobby_load_bench_crowd.h"
#include "lobby_load_bench_crowd_parts.h"
#include "lobby_load_bench_postgres.h"
#include "lobby_load_bench_support.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace LoadBench {
namespace {

using namespace Qt::StringLiterals;

constexpr int kAsManyAsFit = 1'000'000;
constexpr int kSpareDescriptors = 200;  // the database, the servers' pipes, Qt's own
constexpr int kStormDeadlineMs = 300'000;
constexpr int kQuietMs = 1000;  // the storm is over once nothing arrived for this long
constexpr int kChurning = 5, kChurnGapMs = 300, kChurnDeadlineMs = 120'000;
constexpr int kSenders = 4, kLines = 5, kGapMs = 250, kChatDeadlineMs = 60'000;

// One list of everyone: what each client must be sent at least once.
qint64 WholeListBytes(int clients) {
  qint64 bytes = qint64(sizeof "onlinelist") + QByteArray::number(clients).size() + 2;
  for (int i = 0; i < clients; ++i) bytes += QByteArray::number(i).size() + 2 + QByteArray::number(i + 1).size() + 1;
  return bytes;
}

double Percentile(std::vector<qint64>& sorted, int p) {
  return sorted.empty() ? -1 : double(sorted[sorted.size() * std::size_t(p) / 100]) / 1e6;
}

void PlayerStorm(benchmark::State& state) {
  const int servers = int(state.range(1));
  const bool delta = state.range(2) >= 1;
  const bool batch = state.range(2) >= 2;
  for (auto _ : state) {
    const int clients = std::min(int(state.range(0)), RaiseOwnDescriptorLimit() - kSpareDescriptors);
    QList<NewAccount> accounts;
    const QByteArray hash = HashOf("pw", false);
    for (int i = 0; i < clients; ++i) accounts.append({u"c%1"_s.arg(i), hash});
    std::unique_ptr<BenchPostgres> postgres;
    const QTemporaryDir folder;
    QString target = folder.filePath(u"lobby.sqlite"_s);
    if (servers > 1) {
      postgres = std::make_unique<BenchPostgres>();
      if (postgres->unavailable()) return state.SkipWithError(qPrintable(*postgres->unavailable()));
      target = postgres->target();
    }
    if (const auto error = WriteAccounts(target, accounts)) return state.SkipWithError(qPrintable(*error));
    std::vector<std::unique_ptr<ServerProcess>> lobby;
    QList<quint16> ports;
    for (int s = 0; s < servers; ++s) {
      lobby.push_back(std::make_unique<ServerProcess>());
      if (const auto error = lobby.back()->startHostOn(target, clients / servers + 64))
        return state.SkipWithError(qPrintable(*error));
      ports.append(lobby.back()->port());
    }

    qint64 idleKiB = 0;
    for (const auto& s : lobby) idleKiB += s->residentKiB();
    CrowdParts crowd({.ports = ports, .clients = clients, .playerDelta = delta, .playerBatch = batch,
                      .arrivalsPerSecond = int(state.range(3))});
    if (const auto error = crowd.start()) return state.SkipWithError(qPrintable(*error));
    const Crowd::Storm storm = crowd.logIn(kStormDeadlineMs, kQuietMs);
    const CrowdCpu stormCpu = crowd.cpu();
    qint64 fullKiB = 0;
    for (const auto& s : lobby) fullKiB += s->residentKiB();
    // Only a lobby that settled: logins still coming would count as churn.
    const bool settled = storm.listedS >= 0;
    const Crowd::Churn churn =
        settled ? crowd.churn(kChurning, kChurnGapMs, kChurnDeadlineMs, kQuietMs) : Crowd::Churn{};
    const auto serverCpu = [&lobby] {
      double seconds = 0;
      for (const auto& s : lobby) seconds += s->cpuSeconds();
      return seconds;
    };
    const double serverCpuBefore = serverCpu();
    Crowd::Chat chat = settled ? crowd.chat(kSenders, kLines, kGapMs, kChatDeadlineMs) : Crowd::Chat{};
    const double chatServerCpu = serverCpu() - serverCpuBefore;
    const CrowdCpu chatCpu = settled ? crowd.cpu() : CrowdCpu{};
    qint64 peakKiB = 0;
    for (const auto& s : lobby) peakKiB = std::max(peakKiB, s->peakResidentKiB());

    std::sort(chat.latenciesNs.begin(), chat.latenciesNs.end());
    state.counters["clients"] = clients;
    state.counters["logged_in"] = storm.loggedIn;
    state.counters["lists_whole"] = storm.listed;
    state.counters["offered"] = storm.offered;
    state.counters["all_in_s"] = storm.loggedInS;
    state.counters["all_listed_s"] = storm.listedS;
    state.counters["storm_MB"] = double(storm.bytes) / 1e6;
    state.counters["vs_names"] = double(storm.bytes) / (double(clients) * double(WholeListBytes(clients)));
    state.counters["bytes_per_client"] = double(storm.bytes) / std::max(1, clients);
    state.counters["whole_lists"] = double(storm.wholeLists);
    state.counters["differences"] = double(storm.differences);
    state.counters["retries"] = storm.retries;
    state.counters["dropped"] = storm.dropped;
    state.counters["churn_settled"] = churn.settled ? 1 : 0;
    state.counters["bytes_per_change"] = churn.settled ? double(churn.bytes) / churn.changes : -1;
    state.counters["chat_p50_ms"] = Percentile(chat.latenciesNs, 50);
    state.counters["chat_p99_ms"] = Percentile(chat.latenciesNs, 99);
    state.counters["chat_arrived"] = chat.expected ? double(chat.latenciesNs.size()) / double(chat.expected) : -1;
    state.counters["server_peak_MiB"] = double(peakKiB) / 1024;
    state.counters["crowd_parts"] = std::max<int>(1, int(crowdCores.size()));
    state.counters["crowd_storm_cpu_s"] = stormCpu.seconds;
    state.counters["crowd_chat_cpu_s"] = chatCpu.seconds;
    state.counters["crowd_busiest_core"] = std::max(stormCpu.busiestCore, chatCpu.busiestCore);
    state.counters["server_us_per_delivery"] =
        chat.latenciesNs.empty() ? -1 : chatServerCpu * 1e6 / double(chat.latenciesNs.size());
    state.counters["server_KB_per_player"] = storm.loggedIn ? double(fullKiB - idleKiB) * 1.024 / storm.loggedIn : -1;
  }
}

}  // namespace

void RegisterStormBenchmarks(bool full) {
  auto* storm = benchmark::RegisterBenchmark("PlayerStorm", &PlayerStorm)->Iterations(1)->Unit(benchmark::kSecond);
  storm->ArgNames({"clients", "servers", "delta", "rate"});
  storm->Args({20, 1, 0, 0})->Args({20, 1, 1, 0});
  if (!full) return;
  storm->Args({1000, 1, 0, 0})->Args({1000, 1, 1, 0})->Args({1000, 1, 2, 0});
  storm->Args({10000, 8, 0, 0})->Args({10000, 8, 1, 0})->Args({10000, 8, 2, 0});
  // One server holding thousands, as they arrive at a steady pace.
  storm->Args({5000, 1, 1, 200})->Args({10000, 1, 1, 200});
  // As many as this process's descriptors allow, with differences only:
  // whole lists for twice as many would take many times longer.
  storm->Args({kAsManyAsFit, 8, 1, 0});
}

}  // namespace LoadBench
