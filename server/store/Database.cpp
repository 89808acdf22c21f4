#include "server/store/Database.h"

#include "server/store/PrivateFiles.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>

namespace lobbyd {
namespace {

using namespace Qt::StringLiterals;

// Qt registers connections by name for the whole process, so each Database needs its own; reusing
// a name would replace the earlier connection.
QAtomicInt connectionCount;

// The URI's parts as Qt's driver takes them; any other query item is a
// libpq connection option.
void configurePostgres(QSqlDatabase& db, const QString& uri) {
  const QUrl url(uri);
  QUrlQuery query(url);
  db.setHostName(url.host());
  if (query.hasQueryItem(u"host"_s)) db.setHostName(query.queryItemValue(u"host"_s, QUrl::FullyDecoded));
  // Qt takes -1 as "not set" and leaves the port to the driver.
  db.setPort(url.port(-1));
  if (query.hasQueryItem(u"port"_s)) db.setPort(query.queryItemValue(u"port"_s).toInt());
  db.setUserName(url.userName(QUrl::FullyDecoded));
  db.setPassword(url.password(QUrl::FullyDecoded));
  // The path begins with a slash, which is not part of the database name.
  db.setDatabaseName(url.path(QUrl::FullyDecoded).mid(1));
  query.removeAllQueryItems(u"host"_s);
  query.removeAllQueryItems(u"port"_s);
  QStringList options;
  // "sslmode=require&connect_timeout=5" becomes "sslmode=require;connect_timeout=5". Host and port
  // were removed above, so they are not passed a second time.
  for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) options.append(key + u'=' + value);
  db.setConnectOptions(options.join(u';'));
}

}  // namespace

bool IsPostgresUri(const QString& target) {
  return target.startsWith(u"postgresql://"_s) || target.startsWith(u"postgres://"_s);
}

// Bob and BOB both give bob. These keys are stored in the tables, so a change to the folding would
// leave existing rows unreachable.
QString NameKey(QStringView name) { return name.toString().toCaseFolded(); }

Database::Database(ErrorLog errorLog, Outage outage)
    : errorLog_(std::move(errorLog)),
      outage_(std::move(outage)),
      connectionName_(QStringLiteral("lobbyd-") + QString::number(connectionCount.fetchAndAddRelaxed(1))) {}

Database::~Database() {
  // Queries must go before the connection, and the last handle before removeDatabase, or Qt warns
  // that the connection is still in use.
  last_ = nullptr;
  prepared_.clear();
  unprepared_ = QSqlQuery();
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(connectionName_);
}

bool Database::open(const QString& target, QString* error, bool mustBeEmpty) {
  backend_ = IsPostgresUri(target) ? Backend::Postgres : Backend::Sqlite;
  if (backend_ == Backend::Postgres) {
    db_ = QSqlDatabase::addDatabase(u"QPSQL"_s, connectionName_);
    configurePostgres(db_, target);
  } else {
    QString failure;
    const auto log = [this](const QString& line) {
      if (errorLog_) errorLog_(line);
    };
    if (!MakePrivateFolder(QFileInfo(target).absolutePath(), false, &failure) ||
        !MakeDatabasePrivate(target, log, &failure)) {
      if (error) *error = failure;
      return false;
    }
    db_ = QSqlDatabase::addDatabase(u"QSQLITE"_s, connectionName_);
    db_.setDatabaseName(target);
  }
  if (!db_.isValid()) {
    // Debian packs each driver on its own; the operator needs its name.
    if (error)
      *error = backend_ == Backend::Postgres
                   ? u"the Qt SQL driver for PostgreSQL is not installed (on Debian: the package libqt6sql6-psql)"_s
                   : u"the Qt SQL driver for SQLite is not installed (on Debian: the package libqt6sql6-sqlite)"_s;
    return false;
  }
  if (!connect()) {
    if (error) *error = lastError();
    return false;
  }
  if (mustBeEmpty && !db_.tables().isEmpty()) {
    if (error) *error = u"the database is not empty: it has the tables %1"_s.arg(db_.tables().join(u", "_s));
    return false;
  }
  if (!createSchema()) {
    if (error) *error = lastError();
    return false;
  }
  return true;
}

bool Database::connect() {
  if (outage()) return false;
  // The notice setting belongs to the server session, so it is sent again after every reconnect.
  return db_.open() && quietNotices();
}

QString Database::lastError() const {
  if (outage()) return u"the database cannot be reached (simulated)"_s;
  return db_.lastError().text();
}

// Prepared statements belong to the old connection and go with it.
bool Database::reconnect() {
  // last_ may point into prepared_, so it is cleared before the statements are destroyed.
  last_ = nullptr;
  prepared_.clear();
  unprepared_ = QSqlQuery();
  db_.close();
  healthy_ = connect();
  return healthy_;
}

void Database::checkConnection() {
  if (!healthy_ || transactionDepth_ > 0) return;
  QSqlQuery probe(db_);
  if (!outage() && probe.exec(u"SELECT 1"_s)) return;
  healthy_ = false;
  QString why = (outage() ? lastError() : probe.lastError().text()).trimmed();
  // Qt's PostgreSQL driver often has no text for a dropped connection.
  if (why.isEmpty()) why = db_.lastError().text().trimmed();
  if (why.isEmpty()) why = u"the test query failed and the driver gave no reason"_s;
  if (errorLog_) errorLog_(u"the database connection was lost: %1"_s.arg(why));
  if (lost_) lost_();
}

QSqlQuery& Database::run(const QString& sql, std::initializer_list<QVariant> values) {
  // Down: fail at once rather than wait on a dead connection, and quietly
  // (the loss itself was logged).
  if (!healthy_ || outage()) {
    finishLast();
    unprepared_ = QSqlQuery();
    // Does nothing when already marked down, but an outage that has just begun is noticed and
    // reported here.
    checkConnection();
    return unprepared_;
  }
  // The text is the cache key, so values belong in placeholders: writing them into the SQL would
  // add a statement for each value.
  auto cached = prepared_.find(sql);
  if (cached == prepared_.end()) {
    auto query = std::make_unique<QSqlQuery>(db_);
    if (!query->prepare(sql)) {
      if (errorLog_) errorLog_(QStringLiteral("database error in \"%1\": %2").arg(sql, query->lastError().text()));
      finishLast();
      // Kept out of the cache, so the next call prepares it afresh, while the caller can still
      // read its error.
      unprepared_ = std::move(*query);
      checkConnection();
      return unprepared_;
    }
    cached = prepared_.emplace(sql, std::move(query)).first;
  }
  // Closes the previous result before anything else runs: a half-read SELECT would hold its read
  // lock in SQLite. References returned earlier have no rows after this.
  finishLast();
  QSqlQuery& query = *cached->second;
  last_ = &query;
  for (const QVariant& value : values) query.addBindValue(value);
  if (!query.exec()) {
    if (errorLog_) errorLog_(QStringLiteral("database error in \"%1\": %2").arg(sql, query.lastError().text()));
    checkConnection();
  }
  return query;
}

void Database::finishLast() {
  if (last_) last_->finish();
  last_ = nullptr;
}

// Without this, every "already there, skipping" reaches standard error.
bool Database::quietNotices() {
  return backend_ != Backend::Postgres || execute(u"SET client_min_messages TO WARNING"_s);
}

bool Database::execute(const QString& sql) {
  QSqlQuery query(db_);
  if (query.exec(sql)) return true;
  if (errorLog_) errorLog_(QStringLiteral("database error in \"%1\": %2").arg(sql, query.lastError().text()));
  return false;
}

bool Database::failed(const QString& what) {
  // Always returns false, so a caller can return its result directly. While down it is silent, as
  // the loss was already logged.
  if (!healthy_) return false;
  if (errorLog_) errorLog_(QStringLiteral("database error in %1: %2").arg(what, lastError()));
  checkConnection();
  return false;
}

// Files made before the version table kept their version in user_version.
int Database::storedVersion() {
  QSqlQuery& q = run(u"SELECT MAX(version) AS v FROM schema_version"_s);
  // MAX over an empty table still gives one row, holding NULL. No row at all therefore means the
  // query failed, reported as -1 so that it is not mistaken for version 0, a new database.
  if (!q.next()) return -1;
  if (!Column(q, "v").isNull()) return Column(q, "v").toInt();
  if (backend_ != Backend::Sqlite) return 0;
  QSqlQuery& legacy = run(u"PRAGMA user_version"_s);
  return legacy.next() ? Column(legacy, "user_version").toInt() : -1;
}

// Servers starting together on one database take turns: the lock holds
// until the transaction ends.
bool Database::createSchema() {
  if (backend_ == Backend::Sqlite) {
    // SQLite cannot switch to WAL inside a transaction, so these come before it.
    run(u"PRAGMA journal_mode=WAL"_s);
    run(u"PRAGMA synchronous=NORMAL"_s);
  }
  return transaction([this] {
    if (backend_ == Backend::Postgres && !run(u"SELECT pg_advisory_xact_lock(16246)"_s).isActive()) return false;
    if (!execute(u"CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"_s)) return false;
    const int version = storedVersion();
    if (version < 0) return false;
    int reached = version;
    for (const Migration& m : Migrations()) {
      // Compared with the version found at the start: from 3, migrations 4 and 5 run and reached
      // ends at 5. This relies on Migrations() being in ascending order.
      if (m.version <= version) continue;
      for (const char* statement : m.statements) {
        if (!execute(sql(QString::fromLatin1(statement)))) return false;
      }
      reached = m.version;
    }
    if (reached == version) return true;
    // The old row is replaced in the same transaction as the migrations, so the recorded version
    // and the tables change together.
    return run(u"DELETE FROM schema_version"_s).isActive() &&
           run(u"INSERT INTO schema_version (version) VALUES (?)"_s, {reached}).isActive();
  });
}

}  // namespace lobbyd
