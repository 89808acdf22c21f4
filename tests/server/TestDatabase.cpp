/*
 * Decides where a test's server stores its data. Outside the PostgreSQL run the constructor only
 * names an SQLite path; in that run it reads the cluster's URI from the state file, creates a
 * freshly named database there and builds the target from the same URI. name_ is set only once
 * CREATE DATABASE has succeeded, and the destructor goes by it to know whether there is a database
 * to drop.
 */
#include "TestDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// Runs one statement on a connection of its own to the database at `uri`.
std::optional<QString> runAdmin(const QString& uri, const QString& statement) {
  const QString connection = u"test-admin-"_s + QUuid::createUuid().toString(QUuid::Id128);
  std::optional<QString> error;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, connection);
    const QUrl url(uri);
    const QString query = url.query(QUrl::FullyDecoded);
    // Host and port are read from the URI's query, as in `?host=/run/pg&port=5433`; other keys are
    // passed over.
    for (const QString& item : query.split(u'&')) {
      const QString key = item.section(u'=', 0, 0), value = item.section(u'=', 1);
      if (key == u"host"_s) db.setHostName(value);
      if (key == u"port"_s) db.setPort(value.toInt());
    }
    db.setUserName(url.userName());
    db.setDatabaseName(u"postgres"_s);
    if (!db.open()) {
      error = db.lastError().text();
    } else if (QSqlQuery q(db); !q.exec(statement)) {
      error = q.lastError().text();
    }
  }
  // The handle and the query have gone out of scope by here: Qt wants none left on a connection
  // when it is removed.
  QSqlDatabase::removeDatabase(connection);
  return error;
}

}  // namespace

bool TestDatabase::postgresRun() { return qEnvironmentVariableIsSet("VINTREL_PG_STATE"); }

TestDatabase::TestDatabase(Needs needs) {
  if (!postgresRun() && needs == Needs::Postgres) {
    skip_ = u"needs PostgreSQL: set VINTREL_PG_STATE (CTest does)"_s;
    return;
  }
  if (!postgresRun()) {
    target_ = dir_.filePath(u"lobby.sqlite"_s);
    return;
  }
  QFile state(qEnvironmentVariable("VINTREL_PG_STATE"));
  if (!state.open(QIODevice::ReadOnly)) {
    skip_ = u"PostgreSQL is not installed (no test cluster was started; scripts/bootstrap installs it)"_s;
    return;
  }
  if (!QSqlDatabase::isDriverAvailable(u"QPSQL"_s)) {
    skip_ = u"Qt's PostgreSQL driver is not installed (libqt6sql6-psql; scripts/bootstrap installs it)"_s;
    return;
  }
  admin_ = QString::fromUtf8(state.readAll()).trimmed();
  // A name of our own making: an identifier, never outside text.
  const QString name = u"vt_"_s + QUuid::createUuid().toString(QUuid::Id128);
  if ((error_ = runAdmin(admin_, u"CREATE DATABASE %1"_s.arg(name)))) return;
  name_ = name;
  QUrl url(admin_);
  // Only the path changes, so the target keeps the user, host and port of the cluster's URI.
  url.setPath(u"/"_s + name_);
  target_ = url.toString();
}

std::optional<QString> TestDatabase::admin(const QString& statement) const { return runAdmin(admin_, statement); }

TestDatabase::~TestDatabase() {
  // FORCE ends sessions still open on the database, which would otherwise make the drop fail.
  if (postgres()) runAdmin(admin_, u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(name_));
}
