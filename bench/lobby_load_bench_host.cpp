// The lobby server as vintrel-lobbyd --test-hash-cost runs it, in a child
// process of the benchmark's own, with room for more clients than the
// executable's fixed 1,000 a server: eight of them then hold 10,000 players.
// Each is a process of its own, so each has its own descriptor limit.

#include "lobby_load_bench_support.h"
#include "server/Server.h"
#include "server/app/EventLoop.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

namespace LoadBench {

int HostLobby(int argc, char** argv) {
  lobbyd::UseOwnEventLoop();
  QCoreApplication app(argc, argv);
  if (argc != 4) {
    std::fputs("usage: lobby_load_bench --host-lobby DATABASE MAX_CONNECTIONS\n", stderr);
    return 2;
  }
  lobbyd::ServerConfig config;
  config.databasePath = QString::fromLocal8Bit(argv[2]);
  config.maxConnections = QByteArray(argv[3]).toInt();
  config.hashCost = lobbyd::HashCost::minimum();
  lobbyd::Server server(config);
  QString error;
  if (!server.start(QHostAddress(QHostAddress::LocalHost), 0, &error)) {
    std::fputs(qUtf8Printable(error + u'\n'), stderr);
    return 1;
  }
  return app.exec();
}

}  // namespace LoadBench
