/*
 * Carries out one staff command against a lobby that is already running, from a process of its
 * own. RunLobbyCommand opens the lobby's database and either lists who is online or hands over to
 * kick, ban or announce, which use the store and then, on PostgreSQL, send a BusMessage through
 * tell() for the servers to act on. Who, kick and announce pass through online() and so need
 * PostgreSQL; a ban can also be stored in an SQLite file. A helper that fails has put the reason
 * in `error`.
 */
#include "server/app/LobbyAdmin.h"

#include "server/cluster/SharedCluster.h"
#include "server/ops/Log.h"
#include "server/protocol/Messages.h"
#include "server/protocol/StaffCommands.h"
#include "server/store/Accounts.h"
#include "server/store/Database.h"
#include "server/store/LobbyData.h"

#include <QDateTime>

namespace lobbyd {

using namespace Qt::StringLiterals;

namespace {

const QString kOperator = QString::fromUtf16(kOperatorName);

// Who is online where: the lobby's list in its store. A server alone on its
// SQLite file keeps it in memory, out of another process's reach.
std::optional<QStringList> online(Database& db, QString* error) {
  if (db.backend() != Backend::Postgres) {
    *error =
        u"a server alone on an SQLite file hears no other process: use the staff commands in the lobby, or"
        " run the lobby on PostgreSQL"_s;
    return std::nullopt;
  }
  QSqlQuery& q = db.run(u"SELECT name, away FROM online ORDER BY player_index"_s);
  if (!q.isActive()) {
    *error = u"the list of who is online cannot be read: %1"_s.arg(db.lastError());
    return std::nullopt;
  }
  QStringList names;
  while (q.next()) {
    const QString name = Column(q, "name").toString();
    // The suffix becomes part of the returned text, so a caller that needs the bare name has to
    // cut it off again, as kick() does.
    names.append(Column(q, "away").toInt() != 0 ? u"%1 (away)"_s.arg(name) : name);
  }
  return names;
}

bool tell(Database& db, const BusMessage& message, QString* error) {
  if (SharedCluster::tellEveryServer(db, message)) return true;
  *error = u"the servers could not be told: %1"_s.arg(db.lastError());
  return false;
}

bool kick(Database& db, const LobbyCommand& c, QString* done, QString* error) {
  const std::optional<QStringList> names = online(db, error);
  if (!names) return false;
  // An entry may read "Ann (away)", so only the part before the suffix, "Ann", is compared, by
  // NameKey on both sides.
  const auto it = std::find_if(names->begin(), names->end(), [&](const QString& n) {
    return NameKey(n.section(u" (away)"_s, 0, 0)) == NameKey(c.name);
  });
  if (it == names->end()) {
    *error = u"%1 is not online."_s.arg(c.name);
    return false;
  }
  // The message and the log carry the name as the online list spells it, not as it was typed.
  const QString name = it->section(u" (away)"_s, 0, 0);
  if (!tell(db, {BusMessage::Kind::EndSession, name, KickedAlert(kOperator, c.text), {}}, error)) return false;
  *done = u"%1 has been kicked."_s.arg(name);
  Log().write(u"kick %1 by %2 (command line)"_s.arg(name, kOperator));
  return true;
}

bool ban(Database& db, const LobbyCommand& c, QString* done, QString* error) {
  const std::optional<Account> account = Accounts(db).find(c.name);
  if (!account) {
    *error = u"There is no player named %1."_s.arg(c.name);
    return false;
  }
  // The ban is stored before any server is told, so a player whose session is ended finds it in
  // place at the next login.
  if (!LobbyData(db).ban(account->name, kOperator, QDateTime::currentDateTimeUtc())) {
    *error = u"The ban could not be stored: %1"_s.arg(db.lastError());
    return false;
  }
  *done = u"%1 has been banned."_s.arg(account->name);
  Log().write(u"ban %1 by %2 (command line)"_s.arg(account->name, kOperator));
  // Alone on its file, the server refuses them at their next login.
  if (db.backend() != Backend::Postgres) return true;
  // A failure here does not undo the ban, which is already stored and logged; the caller gets
  // false and the error.
  return tell(db, {BusMessage::Kind::EndSession, account->name, BannedAlert(kOperator), {}}, error);
}

bool announce(Database& db, const LobbyCommand& c, QString* done, QString* error) {
  if (c.text.trimmed().isEmpty()) {
    *error = u"--announce needs a text."_s;
    return false;
  }
  // Only the check counts here: the names are dropped, and a lobby with nobody online passes too,
  // since an empty list is still a value.
  if (!online(db, error)) return false;
  const QByteArray line = Out::ChatLine(Out::Chat::Global, GlobalLine(kOperator, c.text), Out::Colour::Global);
  if (!tell(db, {BusMessage::Kind::ToEveryone, {}, {}, line}, error)) return false;
  *done = u"announced to every server of the lobby"_s;
  Log().write(u"globalmsg by %1 (command line)"_s.arg(kOperator));
  return true;
}

}  // namespace

bool RunLobbyCommand(const QString& target, const LobbyCommand& c, QString* done, QString* error) {
  Database db;
  if (!db.open(target, error)) return false;
  switch (c.kind) {
    case LobbyCommand::Kind::Who: {
      const std::optional<QStringList> names = online(db, error);
      if (names) *done = WhoLine(*names);
      return names.has_value();
    }
    case LobbyCommand::Kind::Kick:
      return kick(db, c, done, error);
    case LobbyCommand::Kind::Ban:
      return ban(db, c, done, error);
    case LobbyCommand::Kind::Announce:
      return announce(db, c, done, error);
  }
  return false;
}

}  // namespace lobbyd
