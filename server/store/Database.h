#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>

namespace lobbyd {

// The lobby's SQLite file through Qt SQL: one connection per instance, every
// statement prepared with bound values, every change one transaction. Every
// statement that fails is reported to the error log with its error (never
// its values).
class Database {
 public:
  using ErrorLog = std::function<void(const QString& line)>;
  explicit Database(ErrorLog errorLog = {});
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens or creates the file and brings its schema up to date.
  bool open(const QString& path, QString* error);
  QString lastError() const;

  // Prepares `sql`, binds `values` in order and runs it; check isActive().
  QSqlQuery run(const QString& sql, std::initializer_list<QVariant> values = {});

  // Runs `change` inside one transaction: committed when it returns true,
  // rolled back otherwise.
  template <typename Change>
  bool transaction(Change&& change) {
    if (!db_.transaction()) return failed(QStringLiteral("BEGIN"));
    if (change()) {
      if (db_.commit()) return true;
      failed(QStringLiteral("COMMIT"));
    }
    db_.rollback();
    return false;
  }

 private:
  bool createSchema();
  // Logs the failure of `what` with the connection's last error; false.
  bool failed(const QString& what) const;

  ErrorLog errorLog_;
  QString connectionName_;
  QSqlDatabase db_;
};

// A row's columns by name: the query's field list decides their order.
inline QVariant Column(const QSqlQuery& row, const char* name) { return row.value(QString::fromLatin1(name)); }

// Names are unique regardless of case: rows are keyed by the case-folded name.
QString NameKey(QStringView name);

}  // namespace lobbyd
