// A lobby's file backed up while its server writes, and a lobby moved from
// its file into PostgreSQL.
#include "TestDatabase.h"
#include "server/store/Accounts.h"
#include "server/store/Backup.h"
#include "server/store/CopyLobby.h"
#include "server/store/Database.h"
#include "server/store/LobbyData.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using lobbyd::Accounts;
using lobbyd::Database;

// Gives -1 when the count yields no row, so a failed query can't pass for an empty table.
int rowsOf(Database& db, const QString& table) {
  QSqlQuery& q = db.run(u"SELECT COUNT(*) AS n FROM "_s + table);
  return q.next() ? lobbyd::Column(q, "n").toInt() : -1;
}

// Every row of the table, each as one text, in a fixed order.
QStringList contents(Database& db, const QString& table) {
  QSqlQuery query(db.connection());
  // There is no ORDER BY, so the order of rows is up to the engine; the two sorts below make the
  // result comparable between SQLite and PostgreSQL.
  EXPECT_TRUE(query.exec(u"SELECT * FROM "_s + table)) << table.toStdString();
  QStringList rows;
  while (query.next()) {
    QStringList values;
    for (int i = 0; i < query.record().count(); ++i)
      values.append(query.record().fieldName(i) + u'=' + query.value(i).toString());
    // Each value carries its field name, so sorting within a row makes the column order
    // irrelevant: "b=2" and "a=1" become "a=1|b=2" in either database.
    values.sort();
    rows.append(values.join(u'|'));
  }
  rows.sort();
  return rows;
}

// True only when the account was really added. The password hash is merely stored, as nothing in
// these tests logs in.
bool create(Database& db, const QString& name) {
  return Accounts(db).create(name, "$argon2id$x",
                             {u"Real "_s + name, u"Town"_s, {}, name + u"@example.org"_s, {}, u"hi"_s},
                             QDate(2026, 12, 1)) == Accounts::Created::Yes;
}

TEST(Backup, IsWholeAndConsistentWhileTheLobbyWrites) {
  // Under this mask a plainly created file would get mode 0644, so the 0600 checked below must
  // come from the backup itself. The mask belongs to the whole process and is put back before the
  // first assertion that could leave the test.
  const mode_t mask = ::umask(022);
  const QTemporaryDir dir;
  const QString path = dir.filePath(u"lobby.sqlite"_s);
  {
    // Opened and closed once beforehand, so that the writer and the backup both find a database
    // file already there.
    Database db;
    ASSERT_TRUE(db.open(path, nullptr));
  }
  // Shared between the two threads: the writer counts accounts it has added, and the test tells it
  // when to stop.
  std::atomic<int> written{0};
  std::atomic<bool> stop{false};
  // A writer on its own connection, as the running server would be.
  std::thread writer([&] {
    // A Qt SQL connection may be used only in the thread that created it, so the writer opens its
    // own.
    Database db;
    if (!db.open(path, nullptr)) return;
    for (int i = 0; !stop; ++i) {
      // The number in the name rises on every pass, but the count only on success. The lookups by
      // number at the end rely on the two staying in step.
      if (create(db, u"w%1"_s.arg(i))) ++written;
    }
  });
  while (written < 200) std::this_thread::yield();
  // Read before and after the backup, the two counts bound how many accounts the copy may hold.
  const int before = written;
  const QString copy = dir.filePath(u"backup.sqlite"_s);
  QString error;
  const bool backedUp = lobbyd::BackUpSqlite(path, copy, &error);
  const int after = written;
  while (written < after + 50) std::this_thread::yield();  // writing went on after it
  stop = true;
  // Joined before any assertion: a failed ASSERT returns at once, and destroying a thread that is
  // still joinable ends the process.
  writer.join();
  ::umask(mask);
  ASSERT_TRUE(backedUp) << error.toStdString();

  struct stat info = {};
  ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The working file must not be left beside the finished backup.
  EXPECT_FALSE(QFile::exists(copy + u".partial"_s));
  Database restored;
  ASSERT_TRUE(restored.open(copy, &error)) << error.toStdString();
  QSqlQuery& check = restored.run(u"PRAGMA integrity_check"_s);
  ASSERT_TRUE(check.next());
  EXPECT_EQ(check.value(0).toString(), u"ok"_s);
  // One moment of the lobby: every account up to one, none after it.
  const int copied = rowsOf(restored, u"accounts"_s);
  EXPECT_GE(copied, before);
  // One more is allowed because an account is stored before it is counted. If the count read 250
  // just after w250 went in, the copy may hold 251.
  EXPECT_LE(copied, after + 1);
  // Names start at w0, so a copy with 230 accounts must hold w229 and not w230. A gap or a later
  // account would show here.
  EXPECT_TRUE(Accounts(restored).find(u"w%1"_s.arg(copied - 1)));
  EXPECT_FALSE(Accounts(restored).find(u"w%1"_s.arg(copied)));
}

TEST(Backup, ABackupThatCannotBeMadeLeavesTheOneBefore) {
  const QTemporaryDir dir;
  const QString copy = dir.filePath(u"backup.sqlite"_s);
  QFile before(copy);
  ASSERT_TRUE(before.open(QIODevice::WriteOnly));
  before.write("yesterday's");
  before.close();
  QString error;
  // The source doesn't exist, so the backup must fail with a message and leave the existing copy
  // byte for byte as it was.
  EXPECT_FALSE(lobbyd::BackUpSqlite(dir.filePath(u"none.sqlite"_s), copy, &error));
  EXPECT_TRUE(error.startsWith(u"there is no database file "_s)) << error.toStdString();
  QFile after(copy);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), "yesterday's");
}

TEST(CopyTo, MovesAPopulatedLobbyIntoPostgresWhole) {
  const TestDatabase target(TestDatabase::Needs::Postgres);
  if (target.skipReason()) GTEST_SKIP() << target.skipReason()->toStdString();
  ASSERT_FALSE(target.error()) << target.error()->toStdString();
  const QTemporaryDir dir;
  const QString file = dir.filePath(u"lobby.sqlite"_s);
  QStringList tables;
  {
    Database lobby;
    ASSERT_TRUE(lobby.open(file, nullptr));
    // The apostrophe in the last name checks that values cross without being broken by SQL
    // quoting.
    for (const QString& name : {u"Ann"_s, u"Bob"_s, u"Cy O'Neil"_s}) ASSERT_TRUE(create(lobby, name));
    ASSERT_TRUE(Accounts(lobby).setLevel(u"ann"_s, 3));
    ASSERT_EQ(Accounts(lobby).addBuddy(u"ann"_s, u"bob"_s), Accounts::BuddyAdded::Yes);
    lobbyd::LobbyData data(lobby);
    ASSERT_TRUE(data.ban(u"Eve"_s, u"Ann"_s, QDateTime(QDate(2026, 12, 2), QTime(10, 0), Qt::UTC)));
    ASSERT_TRUE(data.setMotd(u"Moved today \u00e9"_s));
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(lobby
                      .run(u"INSERT INTO chat_history (room_key, sent_ms, line, colour, author_key)"
                           " VALUES ('main', ?, ?, 15, 'ann')"_s,
                           {1000 + i, u"line %1"_s.arg(i)})
                      .isActive());
    // The expected tables are read from the source itself, so a table added to the schema later is
    // checked without a change here. SQLite's internal tables and those listed in
    // kRunningServerTables are left out.
    for (const QString& table : lobby.connection().tables()) {
      if (!table.startsWith(u"sqlite_"_s) && !lobbyd::kRunningServerTables.contains(table)) tables.append(table);
    }
  }
  QString error;
  const std::optional<QList<lobbyd::CopiedTable>> copied = lobbyd::CopyLobby(file, target.target(), &error);
  ASSERT_TRUE(copied) << error.toStdString();
  QStringList named;
  for (const lobbyd::CopiedTable& t : *copied) named.append(t.name);
  tables.sort();
  // Only the expected list was sorted, so the copy must also report its tables in sorted order.
  EXPECT_EQ(named, tables);

  Database lobby;
  Database moved;
  ASSERT_TRUE(lobby.open(file, nullptr));
  ASSERT_TRUE(moved.open(target.target(), &error)) << error.toStdString();
  for (const lobbyd::CopiedTable& t : *copied) {
    SCOPED_TRACE(t.name.toStdString());
    EXPECT_EQ(contents(moved, t.name), contents(lobby, t.name));
    EXPECT_EQ(t.rows, rowsOf(lobby, t.name));
  }
  EXPECT_EQ(Accounts(moved).level(u"ANN"_s), 3);
  // The lines' numbers carry on after the copied ones.
  ASSERT_TRUE(moved
                  .run(u"INSERT INTO chat_history (room_key, sent_ms, line, colour, author_key)"
                       " VALUES ('main', 2000, 'after the move', 15, 'bob')"_s)
                  .isActive());
  QSqlQuery& last = moved.run(u"SELECT MAX(id) AS id FROM chat_history"_s);
  ASSERT_TRUE(last.next());
  // The copied lines hold ids 1 to 3. A PostgreSQL sequence doesn't advance when rows arrive with
  // explicit ids, so the copy has to move it on for the new line to get 4.
  EXPECT_EQ(lobbyd::Column(last, "id").toInt(), 4);

  // Into a database that holds a lobby already: refused, and nothing changes.
  EXPECT_FALSE(lobbyd::CopyLobby(file, target.target(), &error));
  EXPECT_TRUE(error.startsWith(u"the database is not empty"_s)) << error.toStdString();
  // Three copied lines and the one added after the move; the refused copy added none.
  EXPECT_EQ(rowsOf(moved, u"chat_history"_s), 4);
}

}  // namespace
