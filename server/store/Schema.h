#pragma once

#include <QList>
#include <QString>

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

}  // namespace lobbyd
