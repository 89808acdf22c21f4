#include "server/app/Commands.h"

#include "server/app/Grant.h"
#include "server/app/LobbyAdmin.h"
#include "server/store/Backup.h"
#include "server/store/CopyLobby.h"
#include "server/store/Database.h"

#include <QLocale>
#include <QUrl>

#include <cstdio>

namespace lobbyd {

using namespace Qt::StringLiterals;

namespace {

void say(const QString& text) { std::fputs(qUtf8Printable(text + u'\n'), stdout); }

bool backUp(const Options& o, QString* error) {
  if (IsPostgresUri(o.databasePath)) {
    *error = u"--backup copies an SQLite file; back a PostgreSQL lobby up with pg_dump"_s;
    return false;
  }
  if (!BackUpSqlite(o.databasePath, o.backupTo, error)) return false;
  say(u"backed up %1 to %2"_s.arg(o.databasePath, o.backupTo));
  return true;
}

bool copyTo(const Options& o, QString* error) {
  const std::optional<QList<CopiedTable>> copied = CopyLobby(o.databasePath, o.copyTo, error);
  if (!copied) return false;
  const QLocale english(QLocale::English);
  QStringList tables;
  qint64 rows = 0;
  for (const CopiedTable& t : *copied) {
    tables.append(u"%1 %2"_s.arg(t.name, english.toString(t.rows)));
    rows += t.rows;
  }
  say(u"copied %1 rows from %2 to %3: %4"_s.arg(english.toString(rows), o.databasePath,
                                                QUrl(o.copyTo).toDisplayString(QUrl::RemovePassword),
                                                tables.join(u", "_s)));
  return true;
}

}  // namespace

std::optional<bool> RunCommand(const Options& o, QString* error) {
  if (o.grant) return GrantLevel(o.databasePath, o.grant->name, o.grant->level, Log(), error);
  if (!o.backupTo.isEmpty()) return backUp(o, error);
  if (!o.copyTo.isEmpty()) return copyTo(o, error);
  if (o.lobbyCommand) {
    QString done;
    if (!RunLobbyCommand(o.databasePath, *o.lobbyCommand, &done, error)) return false;
    if (o.lobbyCommand->kind == LobbyCommand::Kind::Who) say(done);  // the others' log line says it
    return true;
  }
  return std::nullopt;
}

}  // namespace lobbyd
