/*
 * Checks that opening a database brings its schema to the newest version, whether it starts out
 * empty or as an old SQLite file, and that stored data survives. Both tests compare the stored
 * version with the last migration and then query the tables through the same helpers.
 */
#include "TestDatabase.h"
#include "server/store/Accounts.h"
#include "server/store/Database.h"
#include "server/store/LobbyData.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// MAX gives one row even over an empty table, where its NULL reads as 0; -1 therefore means that
// the query itself gave nothing.
int schemaVersion(lobbyd::Database& db) {
  QSqlQuery& q = db.run(u"SELECT MAX(version) AS v FROM schema_version"_s);
  return q.next() ? lobbyd::Column(q, "v").toInt() : -1;
}

// Every table of the newest schema answers a query.
void expectEveryTable(lobbyd::Database& db) {
  for (const char* table :
       {"accounts", "bans", "settings", "rooms", "games", "buddies", "lobby_servers", "online", "bus_messages", "chat_history"}) {
    EXPECT_TRUE(db.run(u"SELECT COUNT(*) AS n FROM %1"_s.arg(QLatin1StringView(table))).isActive()) << table;
  }
}

// Opening again finds the schema in place and keeps what was stored.
TEST(Schema, IsCreatedOnceAndKeptOnTheNextStart) {
  const TestDatabase store;
  if (store.skipReason()) GTEST_SKIP() << store.skipReason()->toStdString();
  ASSERT_FALSE(store.error()) << store.error()->toStdString();
  // The store outlives both rounds while db is closed at the end of each, so the second round
  // opens what the first left.
  for (int start = 0; start < 2; ++start) {
    lobbyd::Database db;
    QString error;
    ASSERT_TRUE(db.open(store.target(), &error)) << error.toStdString();
    EXPECT_EQ(db.backend(), store.postgres() ? lobbyd::Backend::Postgres : lobbyd::Backend::Sqlite);
    EXPECT_EQ(schemaVersion(db), lobbyd::Migrations().last().version);
    expectEveryTable(db);
    lobbyd::LobbyData data(db);
    // Nothing here adds rooms or games: they come with the new schema, and equal numbers in the
    // second round show that they are not added twice.
    EXPECT_EQ(data.rooms().size(), 3);
    EXPECT_EQ(data.games().size(), 4);
    if (start == 0) {
      ASSERT_EQ(lobbyd::Accounts(db).create(u"Ann"_s, "$argon2id$x", {}, QDate(2026, 1, 1)),
                lobbyd::Accounts::Created::Yes);
    }
    // The account is made in the first round only, so a 1 in the second means it was kept.
    EXPECT_EQ(lobbyd::Accounts(db).count(), 1);
  }
}

// A file from before the version table: its first version's tables, the
// version in user_version, an account in it.
TEST(Schema, AnOlderSqliteFileIsBroughtUpToDate) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"old.sqlite"_s);
  {
    // In a block of its own: Qt wants the connection's objects gone before removeDatabase drops
    // its name.
    QSqlDatabase old = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"old"_s);
    old.setDatabaseName(path);
    ASSERT_TRUE(old.open());
    for (const char* statement : lobbyd::Migrations().first().statements) {
      ASSERT_TRUE(QSqlQuery(QString::fromLatin1(statement), old).isActive()) << statement;
    }
    ASSERT_TRUE(QSqlQuery(u"INSERT INTO accounts (name_key, name, password_hash, registered)"
                          " VALUES ('ann', 'Ann', 'h', '2026-01-01')"_s,
                          old)
                    .isActive());
    ASSERT_TRUE(QSqlQuery(u"PRAGMA user_version=1"_s, old).isActive());
    old.close();
  }
  QSqlDatabase::removeDatabase(u"old"_s);
  lobbyd::Database db;
  ASSERT_TRUE(db.open(path, nullptr));
  EXPECT_EQ(schemaVersion(db), lobbyd::Migrations().last().version);
  expectEveryTable(db);
  // With no account found, the empty one fails the comparison instead of an empty optional being
  // read.
  EXPECT_EQ(lobbyd::Accounts(db).find(u"ann"_s).value_or(lobbyd::Account{}).name, u"Ann"_s);
  EXPECT_EQ(lobbyd::LobbyData(db).rooms().size(), 3);
}

}  // namespace
