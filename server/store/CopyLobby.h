#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace lobbyd {

struct CopiedTable {
  QString name;
  qint64 rows = 0;
};

// Moves a lobby from its SQLite file into an empty PostgreSQL database:
// the schema made there, then every table of the lobby copied row by row
// in one transaction (whatever tables the schema has: new ones move too),
// and the counters of generated keys set past the copied rows. What was
// copied, or nothing with `error`; a failed copy leaves only the schema.
std::optional<QList<CopiedTable>> CopyLobby(const QString& sqliteFile, const QString& postgresUri, QString* error);

}  // namespace lobbyd
