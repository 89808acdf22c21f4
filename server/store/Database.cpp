#include "server/store/Database.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>

namespace lobbyd {
namespace {

QAtomicInt connectionCount;

constexpr int kSchemaVersion = 1;

// The first run gets a lobby worth looking at.
const char* const kSchema[] = {
    "CREATE TABLE accounts ("
    " name_key TEXT PRIMARY KEY, name TEXT NOT NULL, password_hash TEXT NOT NULL,"
    " real_name TEXT NOT NULL DEFAULT '', location TEXT NOT NULL DEFAULT '', website TEXT NOT NULL DEFAULT '',"
    " email TEXT NOT NULL DEFAULT '', avatar TEXT NOT NULL DEFAULT '', registered TEXT NOT NULL,"
    " message TEXT NOT NULL DEFAULT '', guild TEXT NOT NULL DEFAULT '', guild_rank INTEGER NOT NULL DEFAULT 0,"
    " level INTEGER NOT NULL DEFAULT 0, points INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE bans (name_key TEXT PRIMARY KEY, name TEXT NOT NULL, banned_by TEXT NOT NULL,"
    " banned_at TEXT NOT NULL)",
    "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE rooms (position INTEGER PRIMARY KEY, name TEXT NOT NULL, topic TEXT NOT NULL,"
    " title TEXT NOT NULL, game TEXT NOT NULL, capacity INTEGER NOT NULL)",
    "CREATE TABLE games (position INTEGER PRIMARY KEY, name TEXT NOT NULL)",
    "CREATE TABLE buddies (owner_key TEXT NOT NULL, buddy_key TEXT NOT NULL,"
    " PRIMARY KEY (owner_key, buddy_key))",
    "INSERT INTO settings VALUES ('motd', 'Welcome to the Vintrel lobby. Be kind, have fun.')",
    "INSERT INTO rooms VALUES (0, 'main', 'Talk about anything', 'Main Lobby', 'Chat', 100)",
    "INSERT INTO rooms VALUES (1, 'newcomers', 'Questions welcome', 'Newcomers', 'Chat', 50)",
    "INSERT INTO rooms VALUES (2, 'tournaments', 'Find an opponent', 'Tournaments', 'Strategy', 16)",
    "INSERT INTO games VALUES (0, 'Chess')",
    "INSERT INTO games VALUES (1, 'Checkers')",
    "INSERT INTO games VALUES (2, 'Backgammon')",
    "INSERT INTO games VALUES (3, 'Go')",
};

}  // namespace

QString NameKey(QStringView name) { return name.toString().toCaseFolded(); }

Database::Database(ErrorLog errorLog)
    : errorLog_(std::move(errorLog)),
      connectionName_(QStringLiteral("lobbyd-") + QString::number(connectionCount.fetchAndAddRelaxed(1))) {}

Database::~Database() {
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(connectionName_);
}

bool Database::open(const QString& path, QString* error) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
  db_.setDatabaseName(path);
  if (!db_.open() || !createSchema()) {
    if (error) *error = lastError();
    return false;
  }
  return true;
}

QString Database::lastError() const { return db_.lastError().text(); }

QSqlQuery Database::run(const QString& sql, std::initializer_list<QVariant> values) {
  QSqlQuery query(db_);
  if (!query.prepare(sql)) {
    if (errorLog_) errorLog_(QStringLiteral("database error in \"%1\": %2").arg(sql, query.lastError().text()));
    return query;
  }
  for (const QVariant& value : values) query.addBindValue(value);
  if (!query.exec() && errorLog_)
    errorLog_(QStringLiteral("database error in \"%1\": %2").arg(sql, query.lastError().text()));
  return query;
}

bool Database::failed(const QString& what) const {
  if (errorLog_) errorLog_(QStringLiteral("database error in %1: %2").arg(what, lastError()));
  return false;
}

bool Database::createSchema() {
  run(QStringLiteral("PRAGMA journal_mode=WAL"));
  run(QStringLiteral("PRAGMA synchronous=NORMAL"));
  QSqlQuery version = run(QStringLiteral("PRAGMA user_version"));
  if (!version.next()) return false;
  if (Column(version, "user_version").toInt() >= kSchemaVersion) return true;
  return transaction([this] {
    for (const char* statement : kSchema) {
      if (!run(QString::fromLatin1(statement)).isActive()) return false;
    }
    return run(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion)).isActive();
  });
}

}  // namespace lobbyd
