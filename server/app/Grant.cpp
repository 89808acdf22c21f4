#include "server/app/Grant.h"

#include "server/cluster/SharedCluster.h"
#include "server/store/Accounts.h"
#include "server/store/Database.h"

namespace lobbyd {

using namespace Qt::StringLiterals;

bool GrantLevel(const QString& databasePath, const QString& name, int level, const Log& log, QString* error) {
  Database db;
  if (!db.open(databasePath, error)) return false;
  Accounts accounts(db);
  const std::optional<Account> account = accounts.find(name);
  if (!account) {
    *error = u"there is no account named %1."_s.arg(name);
    return false;
  }
  if (level < 0 || level > kMaxLevel || !accounts.setLevel(account->name, level)) {
    *error = u"the level of %1 could not be set: %2"_s.arg(account->name, db.lastError());
    return false;
  }
  log.write(u"grant %1 level %2 (command line)"_s.arg(account->name).arg(level));
  // Servers keep a player's level in the session: those sharing this
  // database hear of the change at once; one alone on its file, or one
  // that missed the notice, reads it again within seconds.
  if (db.backend() == Backend::Postgres &&
      !SharedCluster::tellEveryServer(db, {BusMessage::Kind::Level, account->name, {}, {}, level}))
    log.write(
        u"the running servers could not be told; they read the new level of %1 within seconds"_s.arg(account->name));
  return true;
}

}  // namespace lobbyd
