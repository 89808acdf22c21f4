// Load on the real lobby server: N simulated clients on loopback log in,
// then chat in rounds: each round every player says one line, which goes to
// every player, so a round is N² deliveries. Reports deliveries per second,
// the 99th-percentile delivery latency, the time for all logins and the
// server's peak resident memory.
//
//   lobby_load_bench                 N = 10 only (the CI smoke run)
//   lobby_load_bench --full          N = 10, 100 and 500
//   lobby_load_bench --real-hashing  accounts hashed at the interactive cost
//
// Accounts are made beforehand through the store with the minimum hashing
// cost unless --real-hashing asks otherwise: the figures then measure the
// lobby, not the deliberately slow key derivation.

#include "core/BuildSettings.h"
#include "server/store/Accounts.h"
#include "server/store/Database.h"
#include "support/Wire.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

constexpr int kRounds = 5;            // lines per client, within the flood allowance
constexpr int kDeadlineMs = 120'000;  // a run never takes longer than this
bool realHashing = false;

qint64 nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

using Wire::Message;

QByteArray hashOnce() {
  const auto ops = realHashing ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN;
  const auto mem = realHashing ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN;
  QByteArray out(crypto_pwhash_STRBYTES, '\0');
  if (crypto_pwhash_str(out.data(), "pw", 2, ops, mem) != 0) qFatal("hashing failed");
  return out.left(qsizetype(qstrlen(out.constData())));
}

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
      : name_("p" + QByteArray::number(id)), players_(players), run_(run) {
    QObject::connect(&socket_, &QTcpSocket::connected, [this] {
      socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
      logIn();
    });
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { read(); });
    socket_.connectToHost(QHostAddress::LocalHost, port);
  }

  void say() {
    const QByteArray text = "t " + QByteArray::number(nowNs());
    socket_.write(Message({"saymsg", text}));
  }

 private:
  void logIn() {
    socket_.write(name_ + Message({"logination", name_, "pw", "1", "0", "0", BuildSettings::kClientId1,
                                   BuildSettings::kClientId2, BuildSettings::kClientId3, BuildSettings::kClientId4}));
  }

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
      const qint64 now = nowNs();
      const qint64 sent = m.sliced(t + 4).first(m.sliced(t + 4).indexOf('\0')).toLongLong();
      run_.latenciesNs.push_back(now - sent);
      run_.lastDeliveryNs = std::max(run_.lastDeliveryNs, now);
    } else if (m.startsWith("loginok")) {
      ++run_.loggedIn;
      socket_.write(Message({"ONLINELIST"}));
    } else if (m.startsWith("onlinelist") && !listComplete_) {
      if (m.sliced(11).first(m.sliced(11).indexOf('\0')).toInt() == players_) {
        listComplete_ = true;
        ++run_.listsComplete;
      }
    } else if (m.startsWith("alertmsg")) {
      // The server asks a crowd of simultaneous logins to come back later.
      QTimer::singleShot(100, &socket_, [this] { logIn(); });
    }
  }

  QByteArray name_;
  int players_;
  Run& run_;
  QTcpSocket socket_;
  QByteArray buffer_;
  bool listComplete_ = false;
};

bool pumpUntil(const std::function<bool()>& done, const QElapsedTimer& clock) {
  while (!done()) {
    if (clock.elapsed() > kDeadlineMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!done()) QThread::usleep(100);
  }
  return true;
}

qint64 peakResidentKiB(qint64 pid) {
  QFile status(u"/proc/%1/status"_s.arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QRegularExpression hwm(u"VmHWM:\\s+(\\d+) kB"_s);
  const auto match = hwm.match(QString::fromLatin1(status.readAll()));
  return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

void LoginAndChat(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    QTemporaryDir dir;
    const QString dbPath = dir.filePath(u"lobby.sqlite"_s);
    {
      lobbyd::Database db;
      QString error;
      if (!db.open(dbPath, &error)) return state.SkipWithError(qPrintable(error));
      lobbyd::Accounts accounts(db);
      const QByteArray hash = hashOnce();
      for (int i = 0; i < n; ++i) accounts.create(u"p%1"_s.arg(i), hash, {}, QDate::currentDate());
    }

    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral(LOBBYD_PATH), {u"--port"_s, u"0"_s, u"--db"_s, dbPath});
    QElapsedTimer clock;
    clock.start();
    quint16 port = 0;
    const QRegularExpression listening(u"listening on [^ ]+:(\\d+)"_s);
    QByteArray output;
    pumpUntil(
        [&] {
          server.waitForReadyRead(10);
          output += server.readAllStandardOutput();
          const auto match = listening.match(QString::fromLatin1(output));
          if (match.hasMatch()) port = quint16(match.captured(1).toUInt());
          return port != 0 || server.state() == QProcess::NotRunning;
        },
        clock);
    if (port == 0) return state.SkipWithError("the server did not start");
    // Keep its log from filling the pipe.
    QObject::connect(&server, &QProcess::readyReadStandardOutput, [&server] { server.readAllStandardOutput(); });

    Run run;
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < n; ++i) players.push_back(std::make_unique<Player>(i, n, port, run));
    const bool allIn = pumpUntil([&] { return run.listsComplete == n; }, clock);
    const double loginSeconds = double(clock.elapsed()) / 1000;

    // Closed loop: every player says one line, and the next round starts
    // once all N² deliveries of this one have arrived.
    run.firstSendNs = nowNs();
    bool complete = allIn;
    for (int round = 1; complete && round <= kRounds; ++round) {
      for (auto& p : players) p->say();
      complete = pumpUntil([&] { return qint64(run.latenciesNs.size()) == qint64(n) * n * round; }, clock);
    }
    const qint64 peakKiB = peakResidentKiB(server.processId());
    players.clear();
    server.terminate();
    server.waitForFinished(5000);

    std::vector<qint64>& l = run.latenciesNs;
    std::sort(l.begin(), l.end());
    const double chatSeconds = double(std::max<qint64>(1, run.lastDeliveryNs - run.firstSendNs)) / 1e9;
    state.counters["deliveries"] = double(l.size());
    state.counters["delivered_per_s"] = double(l.size()) / chatSeconds;
    state.counters["p99_latency_ms"] = l.empty() ? -1 : double(l[l.size() * 99 / 100]) / 1e6;
    state.counters["login_all_s"] = loginSeconds;
    state.counters["server_peak_MiB"] = double(peakKiB) / 1024;
    state.counters["complete"] = complete ? 1 : 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  bool full = false;
  for (int i = 0; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--full")
      full = true;
    else if (a == "--real-hashing")
      realHashing = true;
    else
      args.push_back(argv[i]);
  }
  int count = int(args.size());
  QCoreApplication app(count, args.data());
  if (sodium_init() < 0) return 1;
  auto* bench = benchmark::RegisterBenchmark("LoginAndChat", &LoginAndChat)->Iterations(1)->Unit(benchmark::kSecond);
  bench->Arg(10);
  if (full) bench->Arg(100)->Arg(500);
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
