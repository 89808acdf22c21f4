#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>

namespace lobbyd {

// The lobby's SQLite file through Qt SQL: one connection per instance, every
// statement prepared with bound values, every change one transaction.
class Database {
 public:
  Database();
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
    if (!db_.transaction()) return false;
    if (change() && db_.commit()) return true;
    db_.rollback();
    return false;
  }

 private:
  bool createSchema();

  QString connectionName_;
  QSqlDatabase db_;
};

// Names are unique regardless of case: rows are keyed by the case-folded name.
QString NameKey(QStringView name);

}  // namespace lobbyd
