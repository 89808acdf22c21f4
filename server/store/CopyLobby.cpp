/*
 * Copies the tables of an SQLite lobby into a PostgreSQL database. Each table is emptied at the
 * target, filled row by row and has its counters moved on, all inside one transaction there. The
 * columns are read from the source at run time, so no table's layout is spelled out here. The
 * first failure ends the copy and leaves its reason in `error`.
 */
#include "server/store/CopyLobby.h"

#include "server/store/Database.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace lobbyd {

using namespace Qt::StringLiterals;

namespace {

// Identifiers cannot be bound as parameters, so they are quoted into the SQL, with inner quotes
// doubled: a"b becomes "a""b".
QString quoted(const QString& identifier) { return u'"' + QString(identifier).replace(u'"', u"\"\""_s) + u'"'; }

QString failure(const QString& what, const QSqlQuery& query) {
  return u"%1: %2"_s.arg(what, query.lastError().text().trimmed());
}

// The lobby's tables in the file, in a fixed order.
QStringList lobbyTables(Database& from) {
  QStringList tables;
  for (const QString& table : from.connection().tables()) {
    // Names starting with sqlite_ are SQLite's own bookkeeping, and the tables in
    // kRunningServerTables stay behind as well.
    if (!table.startsWith(u"sqlite_"_s) && !kRunningServerTables.contains(table)) tables.append(table);
  }
  tables.sort();
  return tables;
}

std::optional<qint64> copyTable(Database& from, Database& to, const QString& table, QString* error) {
  QSqlQuery clear(to.connection());
  if (!clear.exec(u"DELETE FROM "_s + quoted(table))) {  // the rows a new schema starts with
    *error = failure(u"cannot empty %1 in the new database"_s.arg(table), clear);
    return std::nullopt;
  }
  QSqlQuery rows(from.connection());
  // Keeps Qt from caching the rows already read, which matters for a large table.
  rows.setForwardOnly(true);
  if (!rows.exec(u"SELECT * FROM "_s + quoted(table))) {
    *error = failure(u"cannot read %1"_s.arg(table), rows);
    return std::nullopt;
  }
  // The insert names its columns, so the target may hold them in another order; one that it lacks
  // makes the insert fail.
  const QSqlRecord record = rows.record();
  QStringList columns;
  QStringList marks;
  for (int i = 0; i < record.count(); ++i) {
    columns.append(quoted(record.fieldName(i)));
    marks.append(u"?"_s);
  }
  QSqlQuery insert(to.connection());
  if (!insert.prepare(
          u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(quoted(table), columns.join(u", "_s), marks.join(u", "_s)))) {
    *error = failure(u"cannot write %1"_s.arg(table), insert);
    return std::nullopt;
  }
  qint64 copied = 0;
  while (rows.next()) {
    for (int i = 0; i < record.count(); ++i) insert.bindValue(i, rows.value(i));
    if (!insert.exec()) {
      *error = failure(u"cannot write row %1 of %2"_s.arg(copied + 1).arg(table), insert);
      return std::nullopt;
    }
    ++copied;
  }
  return copied;
}

// A key the database counts up carries on after the highest copied one.
bool continueCounters(Database& to, const QString& table, QString* error) {
  // Finds the columns whose default calls nextval. A table without any gives an empty list and
  // passes.
  QSqlQuery counted(to.connection());
  counted.prepare(
      u"SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema()"
      " AND table_name = ? AND column_default LIKE 'nextval(%'"_s);
  counted.addBindValue(table);
  if (!counted.exec()) {
    *error = failure(u"cannot read the counters of %1"_s.arg(table), counted);
    return false;
  }
  QStringList columns;
  while (counted.next()) columns.append(counted.value(0).toString());
  for (const QString& column : columns) {
    QSqlQuery set(to.connection());
    // The third argument says whether the value is already used: a highest key of 41 makes the
    // next one 42, while an empty table sets 1 as unused, so the first key is 1.
    set.prepare(
        u"SELECT setval(pg_get_serial_sequence(?, ?), GREATEST(COALESCE(MAX(%1), 0), 1),"
        " MAX(%1) IS NOT NULL) FROM %2"_s.arg(quoted(column), quoted(table)));
    set.addBindValue(table);
    set.addBindValue(column);
    if (!set.exec()) {
      *error = failure(u"cannot set the counter of %1.%2"_s.arg(table, column), set);
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<QList<CopiedTable>> CopyLobby(const QString& sqliteFile, const QString& postgresUri, QString* error) {
  if (IsPostgresUri(sqliteFile) || !QFileInfo::exists(sqliteFile)) {
    *error = u"--copy-to copies the lobby of an SQLite file, and there is none at %1"_s.arg(sqliteFile);
    return std::nullopt;
  }
  if (!IsPostgresUri(postgresUri)) {
    *error = u"--copy-to needs a PostgreSQL URI, postgresql://..."_s;
    return std::nullopt;
  }
  Database from;
  Database to;
  // The source is opened first, so a file that cannot be read stops the copy before the target is
  // touched.
  if (!from.open(sqliteFile, error)) return std::nullopt;
  if (!to.open(postgresUri, error, true)) return std::nullopt;
  const QStringList there = to.connection().tables();
  QList<CopiedTable> copied;
  const bool done = to.transaction([&] {
    for (const QString& table : lobbyTables(from)) {
      if (!there.contains(table)) {
        *error = u"the new database has no table %1: is this server older than the file?"_s.arg(table);
        return false;
      }
      const std::optional<qint64> rows = copyTable(from, to, table, error);
      if (!rows || !continueCounters(to, table, error)) return false;
      copied.append({table, *rows});
    }
    return true;
  });
  if (!done) {
    // The steps above write their own reason. If there is none, the transaction itself failed, so
    // the database's last error is used; this relies on the caller passing in an empty text.
    if (error->isEmpty()) *error = to.lastError();
    return std::nullopt;
  }
  return copied;
}

}  // namespace lobbyd
