// HistoryStorm/H: 1,000 raw clients log in to one server (in this process,
// SQLite, the cheapest password hashing) whose lobby has kept 50 lines; with
// H = 1 each takes the history its loginok offers, with H = 0 only the
// player lists by difference. Figure: every byte the clients were sent until
// the lobby fell quiet.
#include "server/Server.h"
#include "server/store/Accounts.h"
#include "server/store/ChatHistory.h"
#include "server/store/Database.h"
#include "server/store/PasswordHasher.h"
#include "support/Wire.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

constexpr int kClients = 1000;
constexpr int kKeptLines = 50;
constexpr int kLoginWindow = 64;  // connected and not yet logged in
constexpr int kQuietMs = 1000, kDeadlineMs = 180'000;

std::optional<QString> prepare(const QString& target) {
  lobbyd::Database db;
  QString error;
  if (!db.open(target, &error)) return error;
  QByteArray hash;
  lobbyd::PasswordHasher hasher(lobbyd::HashCost::minimum(), 1);
  QObject context;
  hasher.hash(u"pw"_s, &context, [&](QByteArray h) { hash = std::move(h); });
  QElapsedTimer wait;
  wait.start();
  while (hash.isEmpty() && wait.elapsed() < 10'000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  if (hash.isEmpty()) return u"no password hash"_s;
  lobbyd::Accounts accounts(db);
  for (int i = 0; i < kClients; ++i) accounts.create(u"p%1"_s.arg(i), hash, {}, QDate::currentDate());
  QList<lobbyd::KeptLine> lines;
  for (int i = 0; i < kKeptLines; ++i)
    lines.append({0,
                  {},
                  QDateTime::currentMSecsSinceEpoch() - 60'000 + i,
                  u"p%1: see you at the chess table in five minutes"_s.arg(i),
                  15,
                  u"p%1"_s.arg(i)});
  if (!db.transaction([&] { return lobbyd::ChatHistory(db).insert(lines); })) return u"could not keep lines"_s;
  return std::nullopt;
}

struct Client {
  std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
  QByteArray pending;
  bool loggedIn = false;
};

void HistoryStorm(benchmark::State& state) {
  const bool history = state.range(0) == 1;
  for (auto _ : state) {
    const QTemporaryDir folder;
    lobbyd::ServerConfig config;
    config.databasePath = folder.filePath(u"lobby.sqlite"_s);
    if (const auto error = prepare(config.databasePath)) return state.SkipWithError(qPrintable(*error));
    config.hashCost = lobbyd::HashCost::minimum();
    config.maxConnections = kClients + 64;
    config.maxGuests = config.maxGuestsPerAddress = kLoginWindow * 2;
    config.maxPendingHashes = config.maxPendingHashesPerAddress = kLoginWindow * 2;
    config.requests = {1000, 1000};
    config.logSink = [](const QString&) {};
    lobbyd::Server server(config);
    QString error;
    if (!server.start(QHostAddress::LocalHost, 0, &error)) return state.SkipWithError(qPrintable(error));

    std::vector<Client> clients(kClients);
    qint64 bytes = 0;
    qint64 lastArrivalMs = 0;
    int loggedIn = 0, started = 0;
    qint64 replayed = 0, ends = 0;
    QElapsedTimer clock;
    clock.start();
    const QByteArray take =
        history ? Wire::Message({"FEATURES", "playerdelta", "history"}) : Wire::Message({"FEATURES", "playerdelta"});
    const auto start = [&](int i) {
      Client& c = clients[std::size_t(i)];
      QObject::connect(c.socket.get(), &QTcpSocket::readyRead, [&, i] {
        Client& me = clients[std::size_t(i)];
        const QByteArray got = me.socket->readAll();
        bytes += got.size();
        replayed += got.count("historymsg");
        ends += got.count("historyend");
        lastArrivalMs = clock.elapsed();
        if (me.loggedIn) return;
        me.pending += got;
        if (!me.pending.contains("loginok")) return;
        me.loggedIn = true;
        me.pending.clear();
        me.socket->write(take);
        ++loggedIn;
      });
      c.socket->connectToHost(QHostAddress::LocalHost, server.port());
      const QByteArray name = "p" + QByteArray::number(i);
      c.socket->write(name + Wire::Login(name, "pw"));
    };
    while (clock.elapsed() < kDeadlineMs) {
      while (started < kClients && started - loggedIn < kLoginWindow) start(started++);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (loggedIn == kClients && clock.elapsed() - lastArrivalMs > kQuietMs) break;
    }
    state.counters["logged_in"] = loggedIn;
    state.counters["lines_replayed"] = double(replayed);
    state.counters["replays"] = double(ends);
    state.counters["storm_MB"] = double(bytes) / 1e6;
    state.counters["bytes_per_client"] = double(bytes) / kClients;
  }
}

}  // namespace

BENCHMARK(HistoryStorm)->ArgName("history")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
