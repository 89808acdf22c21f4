#include <QCoreApplication>
#include <cstdio>

#include "server/Server.h"
#include "server/app/Options.h"

using namespace Qt::StringLiterals;

namespace {

int fail(const QString& text) {
  std::fputs(qUtf8Printable(u"vintrel-lobbyd: "_s + text + u'\n'), stderr);
  return 1;
}

// --grant: a change to the database, no server.
int grant(const lobbyd::Options& options) {
  lobbyd::Database db;
  QString error;
  if (!db.open(options.databasePath, &error)) return fail(error);
  lobbyd::Accounts accounts(db);
  const std::optional<lobbyd::Account> account = accounts.find(options.grant->name);
  if (!account) return fail(u"there is no account named %1."_s.arg(options.grant->name));
  if (!accounts.setLevel(account->name, options.grant->level)) return fail(db.lastError());
  lobbyd::Log().write(u"grant %1 level %2 (command line)"_s.arg(account->name).arg(options.grant->level));
  return 0;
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
  if (options->grant) return grant(*options);

  lobbyd::ServerConfig config;
  config.databasePath = options->databasePath;
  if (options->minimumHashCost) config.hashCost = lobbyd::HashCost::Minimum();
  lobbyd::Server server(config);
  if (!server.start(options->listen, options->port, &error)) return fail(error);
  return app.exec();
}
