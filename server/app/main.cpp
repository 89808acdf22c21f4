#include "server/Server.h"
#include "server/app/Grant.h"
#include "server/app/Options.h"
#include "server/app/StopSignals.h"
#include "server/app/TlsSetup.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int fail(const QString& text) {
  std::fputs(qUtf8Printable(u"vintrel-lobbyd: "_s + text + u'\n'), stderr);
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName(u"Vintrel"_s);
  QCoreApplication::setApplicationName(u"lobbyd"_s);

  QString error;
  QString message;
  const std::optional<lobbyd::Options> options = lobbyd::ParseOptions(app.arguments(), &error, &message);
  if (!options) {
    if (!message.isEmpty()) return std::fputs(qUtf8Printable(message), stdout), 0;
    return fail(error);
  }
  if (options->grant) {
    // A change to the database, no server.
    if (!lobbyd::GrantLevel(options->databasePath, options->grant->name, options->grant->level, lobbyd::Log(), &error))
      return fail(error);
    return 0;
  }

  lobbyd::ServerConfig config;
  config.databasePath = options->databasePath;
  config.heartbeatMs = options->heartbeatMs;
  if (options->minimumHashCost) config.hashCost = lobbyd::HashCost::Minimum();
  if (!lobbyd::SetUpTls(*options, config, &error)) return fail(error);
  lobbyd::Server server(config);
  if (!server.start(options->listen, options->port, &error)) return fail(error);
  lobbyd::QuitOnStopSignals(app);
  const int status = app.exec();
  server.log().write(u"stopped"_s);
  return status;
}
