#pragma once

#include <QString>

#include <functional>

namespace lobbyd {

// The database holds password hashes and e-mail addresses: none of its
// files may be readable by anyone but the server's own user, whatever the
// umask.

// Makes `folder` and its missing parents, each 0700. With `fixExisting`, a
// folder already there loses what its group and others may do too.
bool MakePrivateFolder(const QString& folder, bool fixExisting, QString* error);

// Before SQLite opens `path`: makes the file 0600 when it is missing (SQLite
// gives its -wal and -shm the database's mode), and takes from the
// database and companions already there what group and others may do,
// saying so through `log`.
bool MakeDatabasePrivate(const QString& path, const std::function<void(const QString&)>& log, QString* error);

// The file made anew with mode 0600 (a copy of the database).
bool CreatePrivateFile(const QString& path, QString* error);

}  // namespace lobbyd
