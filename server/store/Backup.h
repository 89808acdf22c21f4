#pragma once

#include <QString>

namespace lobbyd {

// A consistent copy of the lobby's SQLite file `source` in `file` (the
// owner's alone), while its server keeps writing: SQLite's online backup
// copies one snapshot in one step, and in WAL mode a reader holds up no
// writer. The copy is written beside `file` and renamed over it when whole,
// so a failed backup leaves the one before.
bool BackUpSqlite(const QString& source, const QString& file, QString* error);

}  // namespace lobbyd
