#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lobbyd {

enum class Backend { Sqlite, Postgres };

// One step of the schema: the statements that take it from the version
// before to `version`.
struct Migration {
  int version;
  QList<const char*> statements;
};

// The lobby's tables, written once for both backends. Statements use the
// SQL both understand; what differs is spelled as a placeholder that
// Dialect() replaces: {id} an integer key the database counts up, {now_ms}
// the database's clock in milliseconds since 1970.
const QList<Migration>& Migrations();
QString Dialect(QString statement, Backend backend);

// Tables of the servers running now rather than of the lobby (who is
// online where, the bus): a lobby moved to another database leaves them
// behind. A new table of that kind belongs here; every other table moves.
inline const QStringList kRunningServerTables = {QStringLiteral("lobby_servers"), QStringLiteral("online"),
                                                 QStringLiteral("bus_messages"), QStringLiteral("schema_version")};

}  // namespace lobbyd
