/*
 * Runs the lobby server, or a single command in its place. The options are parsed first, and a
 * command ends the process before any server is built. Otherwise the options are copied into a
 * ServerConfig, SetUpTls completes it, and the Server is constructed from it; the health listener,
 * the lobby itself and the signal handlers follow in that order. A failure on the way goes through
 * fail(), which prints the reason and gives exit status 1. From then on the event loop runs until
 * a drain or a signal ends it.
 */
#include "server/Server.h"
#include "server/app/EventLoop.h"
#include "server/app/Commands.h"
#include "server/app/HiddenPassword.h"
#include "server/app/Options.h"
#include "server/app/Reload.h"
#include "server/app/SignalPipe.h"
#include "server/app/StopSignals.h"
#include "server/app/TlsSetup.h"
#include "server/ops/HealthAndMetrics.h"
#include "server/ops/QtMessages.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// After the drain's phases, the time connections have to finish closing.
constexpr int kDrainCloseMs = 6000;

int fail(const QString& text) {
  std::fputs(qUtf8Printable(u"vintrel-lobbyd: "_s + text + u'\n'), stderr);
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  lobbyd::UseOwnEventLoop();
  QCoreApplication app(argc, argv);
  // Both names are part of the default data folder's path, so they are set before ParseOptions
  // asks for it.
  QCoreApplication::setOrganizationName(u"Vintrel"_s);
  QCoreApplication::setApplicationName(u"lobbyd"_s);

  QString error;
  QString message;
  const std::optional<lobbyd::Options> options = lobbyd::ParseOptions(app.arguments(), &error, &message);
  if (!options) {
    if (!message.isEmpty()) return std::fputs(qUtf8Printable(message), stdout), 0;
    return fail(error);
  }
  // Read once; the process list need not show it.
  lobbyd::BlankDatabasePassword(argc, argv);
  // A change to the database or a copy of it, no server.
  if (const std::optional<bool> done = lobbyd::RunCommand(*options, &error)) return *done ? 0 : fail(error);

  lobbyd::ServerConfig config;
  config.databasePath = options->databasePath;
  config.heartbeatMs = options->heartbeatMs;
  config.historyLines = options->historyLines;
  config.historyDays = options->historyDays;
  config.maxConnections = options->maxConnections;
  config.roomLimits.roomSize = options->roomSize;
  config.proxyFrom = options->proxyFrom;
  config.drainListenerClosedMs = options->drainSeconds * 1000;
  config.logOutput = options->log;
  config.logOutput.journal = lobbyd::StandardOutputIsJournal();
  if (options->minimumHashCost) config.hashCost = lobbyd::HashCost::minimum();
  if (!lobbyd::SetUpTls(*options, config, &error)) return fail(error);
  lobbyd::Server server(config);
  // Declared after the server, whose log and clock it uses, so it is destroyed before the server
  // is.
  const lobbyd::QtMessagesToLog qtMessages(server.log(), [&server] { return server.now(); });
  // Up before the lobby, so a balancer reads "not ready" while it starts.
  lobbyd::HealthAndMetrics health(server);
  if (options->http) {
    if (!health.listen(options->http->address, options->http->port, &error)) return fail(error);
    server.log().write(u"health and metrics on "_s + health.url());
  }
  if (!server.start(options->listen, options->port, &error)) return fail(error);
  QObject::connect(&server, &lobbyd::Server::drained, &app, &QCoreApplication::quit);
  lobbyd::OnStopSignals(app, [&server, &app] {
    server.drain(u"The server is restarting; please log in again."_s);
    // A fallback for when `drained` does not arrive: the loop ends after the drain's own time plus
    // 6000 ms, so a drainMs() of 30000 would give 36000.
    QTimer::singleShot(server.drainMs() + kDrainCloseMs, &app, &QCoreApplication::quit);
  });
  // The references stay valid because the server and the options both live in main() until after
  // app.exec() returns.
  lobbyd::OnSignals(app, {SIGHUP}, [&server, &options](int) { lobbyd::Reload(server, *options); });
  const int status = app.exec();
  server.log().write(u"stopped"_s);
  return status;
}
