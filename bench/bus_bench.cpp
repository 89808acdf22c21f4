// One PostgreSQL as the lobby's bus: how many notifications a second it
// carries to 8 and to 32 listening servers. Each listener is a process of
// its own with the server's own database connection, subscribed as a server
// is; pgbench sends chat-sized notifications (120 bytes) from 1, 4 and 16
// connections for a few seconds. Per row: what was sent a second, what each
// listener received a second, and how full PostgreSQL's notification queue
// was at the end (it is 8 GB; once it is full, NOTIFY fails and the sending
// server says "Not delivered" to the player: refused and told, not lost).
//
//   bus_bench [--seconds N]    (default 5 s a row)

#include "lobby_load_bench_postgres.h"
#include "server/store/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDriver>
#include <QSocketNotifier>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

const QString kChannel = u"vintrel_bus_bench"_s;

// A listening server's side: counts notifications; "count" on its
// standard input asks for the count so far.
int Listen(const QString& target) {
  lobbyd::Database db;
  QString error;
  if (!db.open(target, &error)) return std::fprintf(stderr, "%s\n", qPrintable(error)), 1;
  qint64 received = 0;
  QSqlDriver* driver = db.connection().driver();
  QObject::connect(driver, &QSqlDriver::notification, [&received] { ++received; });
  if (!driver->subscribeToNotification(kChannel)) return 1;
  std::puts("ready");
  std::fflush(stdout);
  QSocketNotifier input(0, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    std::string line;
    if (!std::getline(std::cin, line) || line == "quit") return QCoreApplication::quit();
    std::printf("%lld\n", static_cast<long long>(received));
    std::fflush(stdout);
  });
  return QCoreApplication::exec();
}

qint64 CountOf(QProcess& listener) {
  listener.write("count\n");
  listener.waitForBytesWritten(5000);
  while (!listener.canReadLine() && listener.waitForReadyRead(10'000)) {
  }
  return listener.readLine().trimmed().toLongLong();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 3 && std::string(argv[1]) == "--listen") return Listen(QString::fromLocal8Bit(argv[2]));
  int seconds = 5;
  if (argc == 3 && std::string(argv[1]) == "--seconds") seconds = std::max(1, std::atoi(argv[2]));
  LoadBench::BenchPostgres postgres;
  if (postgres.unavailable()) return std::fprintf(stderr, "%s\n", qPrintable(*postgres.unavailable())), 1;
  QTemporaryFile script;
  script.open();
  script.write(QString(u"SELECT pg_notify('"_s + kChannel + u"', repeat('x', 120));\n"_s).toLatin1());
  script.flush();
  std::printf("%-10s %-8s %14s %22s %12s\n", "listeners", "senders", "sent_per_s", "received_per_s_each", "queue_used");
  for (const int listeners : {8, 32}) {
    std::vector<std::unique_ptr<QProcess>> servers;
    for (int i = 0; i < listeners; ++i) {
      auto p = std::make_unique<QProcess>();
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(QCoreApplication::applicationFilePath(), {u"--listen"_s, postgres.target()});
      while (!p->canReadLine() && p->waitForReadyRead(20'000)) {
      }
      if (p->readLine().trimmed() != "ready") return std::fputs("a listener did not start\n", stderr), 1;
      servers.push_back(std::move(p));
    }
    for (const int senders : {1, 4, 16}) {
      std::vector<qint64> before;
      for (auto& s : servers) before.push_back(CountOf(*s));
      QProcess pgbench;
      pgbench.setProcessChannelMode(QProcess::MergedChannels);
      pgbench.start(u"pgbench"_s, {u"-n"_s, u"-M"_s, u"prepared"_s, u"-c"_s, QString::number(senders), u"-j"_s,
                                   QString::number(std::min(senders, 4)), u"-T"_s, QString::number(seconds), u"-f"_s,
                                   script.fileName(), postgres.target()});
      pgbench.waitForFinished(seconds * 1000 + 60'000);
      const QByteArray report = pgbench.readAll();
      const qsizetype tps = report.indexOf("tps = ");
      const double sent = tps < 0 ? -1 : report.mid(tps + 6).split(' ').value(0).toDouble();
      // What the listeners still had coming arrives within a moment.
      QElapsedTimer settle;
      settle.start();
      while (settle.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      qint64 least = -1;
      for (std::size_t i = 0; i < servers.size(); ++i) {
        const qint64 got = CountOf(*servers[i]) - before[i];
        least = least < 0 ? got : std::min(least, got);
      }
      lobbyd::Database admin;
      QString error;
      double queue = -1;
      if (admin.open(postgres.target(), &error)) {
        QSqlQuery& q = admin.run(u"SELECT pg_notification_queue_usage()"_s);
        if (q.next()) queue = q.value(0).toDouble();
      }
      std::printf("%-10d %-8d %14.0f %22.0f %12.6f\n", listeners, senders, sent,
                  double(least) / seconds, queue);
      std::fflush(stdout);
    }
    for (auto& s : servers) {
      s->write("quit\n");
      s->waitForFinished(5000);
    }
  }
  return 0;
}
