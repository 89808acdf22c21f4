// Load on the real lobby server: N simulated clients on loopback log in,
// then chat in rounds: each round every player says one line, which goes to
// every player, so a round is N² deliveries. Reports deliveries per second,
// the 50th and 99th-percentile delivery latency, the time for all logins and
// the server's peak resident memory. FloodingNeighbour runs 50 players beside
// a peer that floods the server with requests other than chat; the rows in
// lobby_load_bench_attacks.cpp play the hostile clients. SharedLobby/N/S
// runs the same chat with N players spread over S servers that share one
// PostgreSQL database (a throw-away cluster of the benchmark's own), so every
// line crosses between servers; S = 1 is the same lobby on one server.
// PlayerStorm (lobby_load_bench_storm.cpp) logs thousands of raw clients in
// at once, with and without player lists by difference, on servers this
// executable hosts itself (--server does not apply to it).
//
//   lobby_load_bench                 the CI smoke run: N = 10, short rows
//   lobby_load_bench --full          N = 10, 100, 500 and 1,000, and every row
//                                    (PlayerStorm: 1,000 on one server, 10,000
//                                    over eight)
//   lobby_load_bench --real-hashing  accounts hashed at the interactive cost
//   lobby_load_bench --server PATH   another vintrel-lobbyd (a "before" figure)
//   lobby_load_bench --lobby-host PATH   the storm rows' servers from another
//                                    build's lobby_load_bench
//   lobby_load_bench --crowd-cores 8-11 --server-cores 0-7
//                                    the storm rows' crowd in one process per
//                                    core, pinned apart from the servers
//
// Accounts are made beforehand through the store with the minimum hashing
// cost unless --real-hashing asks otherwise: the figures then measure the
// lobby, not the deliberately slow key derivation. All traffic stays on
// loopback and every loop ends by itself.

#include "lobby_load_bench_crowd_parts.h"
#include "lobby_load_bench_postgres.h"
#include "lobby_load_bench_support.h"
#include "support/Wire.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace LoadBench {
void RegisterAttackBenchmarks(bool full);
void RegisterStormBenchmarks(bool full);
}  // namespace LoadBench

namespace {

using namespace Qt::StringLiterals;
using namespace LoadBench;

constexpr int kRounds = 5;  // lines per client, within the flood allowance

using Wire::Message;

struct Run {
  std::vector<qint64> latenciesNs;
  qint64 firstSendNs = 0;
  qint64 lastDeliveryNs = 0;
  int loggedIn = 0;
  int listsComplete = 0;
};

// One simulated player.
class Player {
 public:
  Player(int id, int players, quint16 port, Run& run)
      : name_("p" + QByteArray::number(id)),
        players_(players),
        port_(port),
        from_(LoopbackAddress(1 + id / 10)),
        run_(run) {
    QObject::connect(&socket_, &QTcpSocket::connected, [this] {
      socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
      logIn();
    });
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { read(); });
    // A crowd of newcomers beyond what may wait to log in is sent away.
    QObject::connect(&socket_, &QTcpSocket::disconnected, [this] {
      if (!loggedIn_) QTimer::singleShot(100, &socket_, [this] { open(); });
    });
    open();
  }

  void say() {
    const QByteArray text = "t " + QByteArray::number(NowNs());
    socket_.write(Message({"saymsg", text}));
  }

 private:
  // Ten players to an address, as from a few households, not one machine.
  void open() {
    socket_.abort();
    socket_.bind(from_, 0);
    socket_.connectToHost(QHostAddress::LocalHost, port_);
  }
  void logIn() { socket_.write(LoginMessage(name_, "pw")); }

  void read() {
    buffer_ += socket_.readAll();
    qsizetype start = 0;
    for (qsizetype end; (end = buffer_.indexOf('\xED', start)) >= 0; start = end + 1)
      handle(QByteArrayView(buffer_).sliced(start, end - start));
    buffer_.remove(0, start);
  }

  void handle(QByteArrayView m) {
    if (m.startsWith("saymsg")) {
      const qsizetype t = m.indexOf(": t ");
      if (t < 0) return;
      const qint64 now = NowNs();
      const qint64 sent = m.sliced(t + 4).first(m.sliced(t + 4).indexOf('\0')).toLongLong();
      run_.latenciesNs.push_back(now - sent);
      run_.lastDeliveryNs = std::max(run_.lastDeliveryNs, now);
    } else if (m.startsWith("loginok")) {
      loggedIn_ = true;
      ++run_.loggedIn;
      socket_.write(Message({"ONLINELIST"}));
    } else if (m.startsWith("onlinelist") && !listComplete_) {
      if (m.sliced(11).first(m.sliced(11).indexOf('\0')).toInt() == players_) {
        listComplete_ = true;
        ++run_.listsComplete;
      }
    } else if (m.startsWith("alertmsg") && socket_.state() == QAbstractSocket::ConnectedState) {
      // The server asks a crowd of simultaneous logins to come back later.
      QTimer::singleShot(100, &socket_, [this] {
        if (socket_.state() == QAbstractSocket::ConnectedState) logIn();
      });
    }
  }

  QByteArray name_;
  int players_;
  quint16 port_;
  QHostAddress from_;
  Run& run_;
  QTcpSocket socket_;
  QByteArray buffer_;
  bool loggedIn_ = false;
  bool listComplete_ = false;
};

// Who floods the players' neighbourhood while they chat.
enum class Flood { None, GetStats, GuestDeletions };

// A peer that writes the same request as fast as the server takes it, and
// reads and throws away whatever comes back, until it is destroyed.
class Flooder {
 public:
  Flooder(quint16 port, const QHostAddress& from, QByteArray login, QByteArray request) : login_(std::move(login)) {
    for (int i = 0; i < 256; ++i) chunk_ += request;
    QObject::connect(&socket_, &QTcpSocket::connected, [this] { socket_.write(login_); });
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { socket_.readAll(); });
    QObject::connect(&socket_, &QTcpSocket::bytesWritten, [this] { feed(); });
    socket_.bind(from, 0);
    socket_.connectToHost(QHostAddress::LocalHost, port);
  }
  void feed() {
    if (socket_.state() == QAbstractSocket::ConnectedState && socket_.bytesToWrite() < 64 * 1024) socket_.write(chunk_);
  }

 private:
  QByteArray login_;
  QByteArray chunk_;
  QTcpSocket socket_;
};

// The lobby under test: one server on its own SQLite file, or `servers`
// servers on one PostgreSQL database; the players are dealt out in turn.
struct Lobby {
  int servers = 1;
  bool postgres = false;
};

std::vector<std::unique_ptr<Flooder>> startFlood(Flood flood, quint16 port) {
  std::vector<std::unique_ptr<Flooder>> out;
  const QHostAddress from = LoopbackAddress(200);
  if (flood == Flood::GetStats)
    out.push_back(std::make_unique<Flooder>(port, from, LoginMessage("flooder", "pw"), Message({"GETSTATS"})));
  if (flood == Flood::GuestDeletions) {
    for (int i = 0; i < 4; ++i)
      out.push_back(std::make_unique<Flooder>(port, from, QByteArray(), Message({"delimaccounted", "nobody", "pw"})));
  }
  return out;
}

// N players log in, then chat in closed-loop rounds while `flood` goes on.
void chatRun(benchmark::State& state, int n, Flood flood, Lobby lobby = {}) {
  for (auto _ : state) {
    QList<NewAccount> accounts;
    const QByteArray hash = HashOf("pw", realHashing);
    for (int i = 0; i < n; ++i) accounts.append({u"p%1"_s.arg(i), hash});
    accounts.append({u"flooder"_s, hash});
    std::unique_ptr<BenchPostgres> postgres;
    std::vector<std::unique_ptr<ServerProcess>> servers;
    if (lobby.postgres) {
      postgres = std::make_unique<BenchPostgres>();
      if (postgres->unavailable()) return state.SkipWithError(qPrintable(*postgres->unavailable()));
      if (const auto error = WriteAccounts(postgres->target(), accounts))
        return state.SkipWithError(qPrintable(*error));
      for (int i = 0; i < lobby.servers; ++i) {
        servers.push_back(std::make_unique<ServerProcess>());
        if (const auto error = servers.back()->startOn(postgres->target(), !realHashing))
          return state.SkipWithError(qPrintable(*error));
      }
    } else {
      servers.push_back(std::make_unique<ServerProcess>());
      if (const auto error = servers.back()->start(accounts, !realHashing))
        return state.SkipWithError(qPrintable(*error));
    }
    ServerProcess& server = *servers.front();
    QElapsedTimer clock;
    clock.start();

    Run run;
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < n; ++i)
      players.push_back(std::make_unique<Player>(i, n, servers[std::size_t(i) % servers.size()]->port(), run));
    const bool allIn = PumpUntil([&] { return run.listsComplete == n; }, clock);
    const double loginSeconds = double(clock.elapsed()) / 1000;

    const auto flooders = startFlood(flood, server.port());
    PumpFor(flooders.empty() ? 0 : 500);
    for (auto& f : flooders) f->feed();
    // Closed loop: every player says one line, and the next round starts
    // once all N² deliveries of this one have arrived.
    run.firstSendNs = NowNs();
    bool complete = allIn;
    for (int round = 1; complete && round <= kRounds; ++round) {
      for (auto& p : players) p->say();
      complete = PumpUntil([&] { return qint64(run.latenciesNs.size()) == qint64(n) * n * round; }, clock);
    }
    qint64 peakKiB = 0;
    for (const auto& s : servers) peakKiB = std::max(peakKiB, s->peakResidentKiB());
    players.clear();
    servers.clear();

    std::vector<qint64>& l = run.latenciesNs;
    std::sort(l.begin(), l.end());
    const double chatSeconds = double(std::max<qint64>(1, run.lastDeliveryNs - run.firstSendNs)) / 1e9;
    state.counters["deliveries"] = double(l.size());
    state.counters["delivered_per_s"] = double(l.size()) / chatSeconds;
    state.counters["p50_latency_ms"] = l.empty() ? -1 : double(l[l.size() / 2]) / 1e6;
    state.counters["p99_latency_ms"] = l.empty() ? -1 : double(l[l.size() * 99 / 100]) / 1e6;
    state.counters["login_all_s"] = loginSeconds;
    state.counters["server_peak_MiB"] = double(peakKiB) / 1024;
    state.counters["complete"] = complete ? 1 : 0;
  }
}

void LoginAndChat(benchmark::State& state) { chatRun(state, int(state.range(0)), Flood::None); }

// 50 players chat beside 0 nobody, 1 a logged-in player streaming getstats,
// 2 four connections that never log in streaming deletions.
void FloodingNeighbour(benchmark::State& state) { chatRun(state, 50, Flood(state.range(0))); }

// N players over S servers on one PostgreSQL database.
void SharedLobby(benchmark::State& state) {
  chatRun(state, int(state.range(0)), Flood::None, {int(state.range(1)), true});
  state.counters["servers"] = double(state.range(1));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == kHostLobby) return HostLobby(argc, argv);
  if (argc > 1 && std::string_view(argv[1]) == kCrowdPart) return RunCrowdPart(argc, argv);
  std::vector<char*> args;
  bool full = false;
  for (int i = 0; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--full")
      full = true;
    else if (a == "--real-hashing")
      realHashing = true;
    else if (a == "--server" && i + 1 < argc)
      serverPath = QString::fromLocal8Bit(argv[++i]);
    else if (a == "--lobby-host" && i + 1 < argc)
      lobbyHostPath = QString::fromLocal8Bit(argv[++i]);
    else if ((a == "--crowd-cores" || a == "--server-cores") && i + 1 < argc) {
      const auto cores = ParseCores(QString::fromLocal8Bit(argv[++i]));
      if (!cores) return std::fprintf(stderr, "lobby_load_bench: %s takes a core list such as 0-3,8\n", a.data()), 2;
      (a == "--crowd-cores" ? crowdCores : serverCores) = *cores;
    }
    else
      args.push_back(argv[i]);
  }
  int count = int(args.size());
  QCoreApplication app(count, args.data());
  if (sodium_init() < 0) return 1;
  auto* bench = benchmark::RegisterBenchmark("LoginAndChat", &LoginAndChat)->Iterations(1)->Unit(benchmark::kSecond);
  bench->Arg(10);
  if (full) bench->Arg(100)->Arg(500)->Arg(1000);
  auto* shared = benchmark::RegisterBenchmark("SharedLobby", &SharedLobby)->Iterations(1)->Unit(benchmark::kSecond);
  shared->Args({10, 2});
  if (full) shared->Args({100, 1})->Args({100, 4})->Args({1000, 1})->Args({1000, 4});
  auto* flood =
      benchmark::RegisterBenchmark("FloodingNeighbour", &FloodingNeighbour)->Iterations(1)->Unit(benchmark::kSecond);
  flood->Arg(0)->Arg(1);
  if (full) flood->Arg(2);
  RegisterAttackBenchmarks(full);
  RegisterStormBenchmarks(full);
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
