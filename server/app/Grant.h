#pragma once

#include "server/ops/Log.h"

#include <QString>

namespace lobbyd {

// Sets an account's staff level in the database at `databasePath`, without
// a server. False with `error` set when there is no such account or the
// change fails.
bool GrantLevel(const QString& databasePath, const QString& name, int level, const Log& log, QString* error);

}  // namespace lobbyd
