#pragma once

#include "server/store/Schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>

namespace lobbyd {

// The lobby's database through Qt SQL: an SQLite file, or a PostgreSQL
// server named by a connection URI (postgresql://user:password@host:port/db,
// or ?host=/socket/folder). One connection per instance, every statement
// prepared with bound values, every change one transaction. Every statement
// that fails is reported to the error log with its error (never its values,
// and never the URI, which may hold a password).
//
// A PostgreSQL server can go away (a restart, a cut connection): a failed
// statement that a trivial one confirms marks the connection down, every
// statement then fails at once without waiting on the network, and
// reconnect() opens a new connection to the same server.
class Database {
 public:
  using ErrorLog = std::function<void(const QString& line)>;
  // True while the database must be taken as unreachable; tests simulate an
  // outage with it. Empty: only the real connection decides.
  using Outage = std::function<bool()>;
  explicit Database(ErrorLog errorLog = {}, Outage outage = {});
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens or creates the file, or connects to the server, and brings the
  // schema up to date. With `mustBeEmpty`, a database that holds any table
  // already is refused and left as it is.
  bool open(const QString& target, QString* error, bool mustBeEmpty = false);
  QString lastError() const;
  // False from a lost connection until reconnect() succeeds.
  bool healthy() const { return healthy_; }
  // Called once each time the connection is found lost.
  void setLostHandler(std::function<void()> lost) { lost_ = std::move(lost); }
  // Opens a new connection to the database open() named; true when it is
  // healthy again. Notification subscriptions must be made again.
  bool reconnect();
  Backend backend() const { return backend_; }
  // The open connection, for notifications.
  QSqlDatabase& connection() { return db_; }
  // `statement` with this backend's spelling of the schema's placeholders.
  QString sql(const QString& statement) const { return Dialect(statement, backend_); }

  // Prepares `sql` (once per connection: the prepared query is kept), binds
  // `values` in order and runs it; check isActive(). Read the rows before
  // running the same statement again.
  QSqlQuery& run(const QString& sql, std::initializer_list<QVariant> values = {});

  // Runs a fixed statement of the schema's own (no values; PostgreSQL
  // cannot prepare schema changes).
  bool execute(const QString& sql);

  // Runs `change` inside one transaction: committed when it returns true,
  // rolled back otherwise.
  template <typename Change>
  bool transaction(Change&& change) {
    if (!healthy_ || outage() || !db_.transaction()) return failed(QStringLiteral("BEGIN"));
    ++transactionDepth_;
    const bool changed = change();
    --transactionDepth_;
    finishLast();
    if (changed) {
      if (db_.commit()) return true;
      failed(QStringLiteral("COMMIT"));
    }
    db_.rollback();
    // A statement inside may have failed because the connection went.
    checkConnection();
    return false;
  }

 private:
  bool createSchema();
  // SQLite commits only when no statement is still stepping through rows.
  void finishLast();
  bool quietNotices();
  // Logs the failure of `what` with the connection's last error; false.
  bool failed(const QString& what);
  // A statement failed: is the connection still there?
  void checkConnection();
  bool connect();
  bool outage() const { return outage_ && outage_(); }

  int storedVersion();

  ErrorLog errorLog_;
  Outage outage_;
  std::function<void()> lost_;
  bool healthy_ = true;
  int transactionDepth_ = 0;
  QString connectionName_;
  Backend backend_ = Backend::Sqlite;
  std::unordered_map<QString, std::unique_ptr<QSqlQuery>> prepared_;
  QSqlQuery unprepared_;  // what run() gives when preparing failed
  QSqlQuery* last_ = nullptr;
  QSqlDatabase db_;
};

// A row's columns by name: the query's field list decides their order.
inline QVariant Column(const QSqlQuery& row, const char* name) { return row.value(QString::fromLatin1(name)); }

// True when `target` names a PostgreSQL server rather than a file.
bool IsPostgresUri(const QString& target);

// Names are unique regardless of case: rows are keyed by the case-folded name.
QString NameKey(QStringView name);

}  // namespace lobbyd
