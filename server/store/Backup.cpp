/*
 * Copies a live SQLite database into a partial file with SQLite's online backup, then renames that
 * file over the wanted one. Both connections are closed before the rename, and a partial file that
 * is not whole is removed.
 */
#include "server/store/Backup.h"

#include "server/store/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <memory>

namespace lobbyd {

using namespace Qt::StringLiterals;

namespace {

constexpr int kBusyWaitMs = 10'000;  // a writer's transaction is short

struct Close {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Handle = std::unique_ptr<sqlite3, Close>;

Handle open(const QString& path, int flags, QString* error) {
  sqlite3* db = nullptr;
  const int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
  // SQLite usually hands back a handle even when opening fails, and it must still be closed, so it
  // gets its owner before the result is checked.
  Handle handle(db);
  if (result != SQLITE_OK) {
    *error = u"cannot open %1: %2"_s.arg(path, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(result)));
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyWaitMs);
  return handle;
}

}  // namespace

bool BackUpSqlite(const QString& source, const QString& file, QString* error) {
  if (!QFileInfo::exists(source)) {
    *error = u"there is no database file %1"_s.arg(source);
    return false;
  }
  const QString partial = file + u".partial"_s;
  QFile::remove(partial);
  if (!CreatePrivateFile(partial, error)) return false;
  bool whole = false;
  {
    const Handle from = open(source, SQLITE_OPEN_READONLY, error);
    const Handle to = from ? open(partial, SQLITE_OPEN_READWRITE, error) : nullptr;
    if (to) {
      sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
      // The -1 asks for all remaining pages at once. Busy and locked are passing states, retried
      // every 50 ms; any other result ends the loop.
      int step = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
      while (step == SQLITE_BUSY || step == SQLITE_LOCKED) {
        sqlite3_sleep(50);
        step = sqlite3_backup_step(backup, -1);
      }
      if (backup) sqlite3_backup_finish(backup);
      // Read after the finish call, which leaves its own error on the destination connection.
      whole = step == SQLITE_DONE && sqlite3_errcode(to.get()) == SQLITE_OK;
      if (!whole) *error = u"the backup of %1 failed: %2"_s.arg(source, QString::fromUtf8(sqlite3_errmsg(to.get())));
    }
  }
  if (whole && ::rename(QFile::encodeName(partial).constData(), QFile::encodeName(file).constData()) != 0) {
    *error = u"cannot put the backup in %1"_s.arg(file);
    whole = false;
  }
  if (!whole) QFile::remove(partial);
  return whole;
}

}  // namespace lobbyd
