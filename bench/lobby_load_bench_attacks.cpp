// The hostile clients' rows of the lobby load benchmark, each on loopback
// and bounded in time:
//   GuessingOneAccount   one connection guesses one account's password in a
//                        closed loop for 5 s (2 s in the smoke run): answered
//                        guesses per second, then how long the right
//                        password takes to log in afterwards.
//   LoginUnderFlood/0,1  80 connections from 127.0.0.2 send wrong passwords
//                        (0) or stream account creations (1) while a real
//                        user on 127.0.0.1 logs in 8 times: the slowest and
//                        the median login, the logins that succeeded, the
//                        accounts the flood made.
//   LoginUnderFlood/2    the same wrong passwords from 80 connections on 80
//                        addresses (127.0.1.0 up), one each: a small botnet.
//   SilentConnections    1,000 connections from ten addresses never send a
//                        byte: the server's resident memory with them, how
//                        many it keeps, and the real user's login time.
//   NameTiming           60 wrong passwords for known names and 60 for names
//                        without an account, each from an address of its
//                        own (no throttle): the median time to the refusal
//                        of each, and their ratio.
//   SilentBotnet         2,000 silent connections from 125 addresses, 16
//                        each (the per-address cap), reconnecting when
//                        dropped: how many it keeps, and how long a real user
//                        from a fresh address takes to log in.

#include "lobby_load_bench_support.h"
#include "support/Wire.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace LoadBench {
namespace {

using namespace Qt::StringLiterals;

const QByteArray kWrong = "not-the-password";

// A hostile peer from its own source address. It answers every message
// with its next request, or streams requests as fast as the server takes
// them, or says nothing; it reconnects when the server drops it.
class Peer {
 public:
  enum class Mode { Silent, Answer, Stream };

  Peer(quint16 port, QHostAddress from, Mode mode, std::function<QByteArray()> request)
      : port_(port), from_(std::move(from)), mode_(mode), request_(std::move(request)) {
    QObject::connect(&socket_, &QTcpSocket::connected, [this] {
      if (mode_ == Mode::Answer) socket_.write(request_());
      feed();
    });
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { read(); });
    QObject::connect(&socket_, &QTcpSocket::bytesWritten, [this] { feed(); });
    QObject::connect(&socket_, &QTcpSocket::disconnected, [this] {
      if (mode_ != Mode::Silent || reconnect_) QTimer::singleShot(50, &socket_, [this] { open(); });
    });
    open();
  }

  int answers() const { return answers_; }
  // A silent peer that comes back when it is dropped.
  void reconnectWhenDropped() { reconnect_ = true; }
  bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

 private:
  void open() {
    socket_.abort();
    socket_.bind(from_, 0);
    socket_.connectToHost(QHostAddress::LocalHost, port_);
  }
  void read() {
    const QByteArray bytes = socket_.readAll();
    const int messages = int(bytes.count('\xED'));
    answers_ += messages;
    if (mode_ != Mode::Answer) return;
    for (int i = 0; i < messages; ++i) socket_.write(request_());
  }
  void feed() {
    if (mode_ != Mode::Stream || !connected()) return;
    QByteArray chunk;
    while (socket_.bytesToWrite() + chunk.size() < 64 * 1024) chunk += request_();
    socket_.write(chunk);
  }

  quint16 port_;
  QHostAddress from_;
  Mode mode_;
  std::function<QByteArray()> request_;
  QTcpSocket socket_;
  int answers_ = 0;
  bool reconnect_ = false;
};

std::function<QByteArray()> wrongLogin(const QByteArray& name) {
  return [name] { return LoginMessage(name, kWrong); };
}

std::function<QByteArray()> creations(int peer) {
  return [peer, n = 0]() mutable {
    const QByteArray name = "f" + QByteArray::number(peer) + "x" + QByteArray::number(n++);
    return Wire::Message({"newfaccountied", name, "pw", "", "", "", "", "0", "12/24/26", ""});
  };
}

void GuessingOneAccount(benchmark::State& state) {
  const int seconds = int(state.range(0));
  for (auto _ : state) {
    ServerProcess server;
    if (const auto error = server.start({{u"victim"_s, HashOf("pw", realHashing)}}, !realHashing))
      return state.SkipWithError(qPrintable(*error));
    QElapsedTimer clock;
    clock.start();
    {
      Peer guesser(server.port(), QHostAddress::LocalHost, Peer::Mode::Answer, wrongLogin("victim"));
      PumpFor(seconds * 1000);
      state.counters["guesses_per_s"] = double(guesser.answers()) / (double(clock.elapsed()) / 1000);
    }
    const std::optional<double> right = TimedLogin(server.port(), "victim", "pw", 10'000);
    state.counters["right_login_s"] = right.value_or(-1);
  }
}

// The real user logs in and out 8 times while 80 flooding connections run:
// wrong passwords from one address (0), creations from one address (1),
// wrong passwords from 80 addresses (2).
void LoginUnderFlood(benchmark::State& state) {
  const bool create = state.range(0) == 1;
  const bool botnet = state.range(0) == 2;
  for (auto _ : state) {
    const QByteArray hash = HashOf("pw", true);
    ServerProcess server;
    if (const auto error = server.start({{u"real"_s, hash}, {u"victim"_s, hash}}, false))
      return state.SkipWithError(qPrintable(*error));
    std::vector<std::unique_ptr<Peer>> flood;
    for (int i = 0; i < 80; ++i) {
      flood.push_back(std::make_unique<Peer>(server.port(), LoopbackAddress(botnet ? 256 + i : 2),
                                             create ? Peer::Mode::Stream : Peer::Mode::Answer,
                                             create ? creations(i) : wrongLogin("victim")));
    }
    PumpFor(1000);
    std::vector<double> times;
    for (int i = 0; i < 8; ++i) {
      if (const auto t = TimedLogin(server.port(), "real", "pw", 10'000)) times.push_back(*t);
    }
    flood.clear();
    std::sort(times.begin(), times.end());
    state.counters["logins_ok_of_8"] = double(times.size());
    state.counters["login_median_s"] = times.empty() ? -1 : times[times.size() / 2];
    state.counters["login_max_s"] = times.empty() ? -1 : times.back();
    state.counters["accounts_made"] = server.accountCount() - 2;
  }
}

void SilentConnections(benchmark::State& state) {
  for (auto _ : state) {
    ServerProcess server;
    if (const auto error = server.start({{u"real"_s, HashOf("pw", realHashing)}}, !realHashing))
      return state.SkipWithError(qPrintable(*error));
    const qint64 idleKiB = server.residentKiB();
    std::vector<std::unique_ptr<Peer>> silent;
    for (int i = 0; i < 1000; ++i) {
      silent.push_back(
          std::make_unique<Peer>(server.port(), LoopbackAddress(2 + i % 10), Peer::Mode::Silent, [] { return ""; }));
    }
    PumpFor(3000);
    state.counters["held_open"] =
        double(std::count_if(silent.begin(), silent.end(), [](const auto& p) { return p->connected(); }));
    state.counters["server_idle_MiB"] = double(idleKiB) / 1024;
    state.counters["server_rss_MiB"] = double(server.residentKiB()) / 1024;
    state.counters["real_login_s"] = TimedLogin(server.port(), "real", "pw", 10'000).value_or(-1);
    silent.clear();
  }
}

// Seconds from connecting to the login's refusal.
std::optional<double> TimedRefusal(quint16 port, const QHostAddress& from, const QByteArray& name) {
  const auto answer = AnswerToLogin(port, from, LoginMessage(name, kWrong), 10'000);
  if (!answer || answer->accepted) return std::nullopt;
  return answer->seconds;
}

void NameTiming(benchmark::State& state) {
  constexpr int kTries = 60;
  for (auto _ : state) {
    const QByteArray hash = HashOf("pw", realHashing);
    QList<NewAccount> accounts;
    for (int i = 0; i < kTries; ++i) accounts.append({u"known%1"_s.arg(i), hash});
    ServerProcess server;
    if (const auto error = server.start(accounts, !realHashing)) return state.SkipWithError(qPrintable(*error));
    std::vector<double> known, unknown;
    for (int i = 0; i < kTries; ++i) {
      if (auto t = TimedRefusal(server.port(), LoopbackAddress(512 + 2 * i), "known" + QByteArray::number(i)))
        known.push_back(*t);
      if (auto t = TimedRefusal(server.port(), LoopbackAddress(513 + 2 * i), "nobody" + QByteArray::number(i)))
        unknown.push_back(*t);
    }
    if (known.empty() || unknown.empty()) return state.SkipWithError("no refusals");
    std::sort(known.begin(), known.end());
    std::sort(unknown.begin(), unknown.end());
    const double k = known[known.size() / 2], u = unknown[unknown.size() / 2];
    state.counters["known_median_ms"] = k * 1000;
    state.counters["unknown_median_ms"] = u * 1000;
    state.counters["unknown_over_known"] = u / k;
  }
}

void SilentBotnet(benchmark::State& state) {
  for (auto _ : state) {
    ServerProcess server;
    if (const auto error = server.start({{u"real"_s, HashOf("pw", realHashing)}}, !realHashing))
      return state.SkipWithError(qPrintable(*error));
    std::vector<std::unique_ptr<Peer>> silent;
    for (int i = 0; i < 2000; ++i) {
      silent.push_back(
          std::make_unique<Peer>(server.port(), LoopbackAddress(2 + i % 125), Peer::Mode::Silent, [] { return ""; }));
      silent.back()->reconnectWhenDropped();
    }
    PumpFor(3000);
    state.counters["held_open"] =
        double(std::count_if(silent.begin(), silent.end(), [](const auto& p) { return p->connected(); }));
    state.counters["real_login_s"] = TimedLogin(server.port(), "real", "pw", 10'000).value_or(-1);
    silent.clear();
  }
}

}  // namespace

void RegisterAttackBenchmarks(bool full) {
  auto* guessing =
      benchmark::RegisterBenchmark("GuessingOneAccount", &GuessingOneAccount)->Iterations(1)->Unit(benchmark::kSecond);
  guessing->Arg(full ? 5 : 2);
  if (!full) return;
  benchmark::RegisterBenchmark("LoginUnderFlood", &LoginUnderFlood)
      ->Iterations(1)
      ->Unit(benchmark::kSecond)
      ->Arg(0)
      ->Arg(1)
      ->Arg(2);
  benchmark::RegisterBenchmark("SilentConnections", &SilentConnections)->Iterations(1)->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("SilentBotnet", &SilentBotnet)->Iterations(1)->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("NameTiming", &NameTiming)->Iterations(1)->Unit(benchmark::kSecond);
}

}  // namespace LoadBench
