/*
 * Checks that replacing a file either puts the new bytes in place whole or leaves the old file as
 * it was. Failures come from a FullDisk whose room and refusals each test sets, while other tests
 * go through the real file system. Every test works in its own temporary directory, writing a
 * starting file with put and reading the result back from disk.
 */
#include "core/AtomicFile.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class AtomicFileTest : public testing::Test {
 protected:
  QString path(const QString& name = u"settings.ini"_s) const { return dir_.filePath(name); }
  // ASSERT_TRUE needs a function returning void, and when it fails it leaves only this helper, not
  // the test that called it.
  void put(const QString& name, const QByteArray& bytes) const {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The marker text keeps a file that cannot be opened apart from one that is empty.
  QByteArray contents(const QString& name = u"settings.ini"_s) const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
  }
  // Hidden files are listed too, so a temporary with a leading dot would still show up.
  QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
  QTemporaryDir dir_;
};

TEST_F(AtomicFileTest, AFullDiskNeverReplacesTheOldFile) {
  const QByteArray old = "[MUSIC]\nMusic=1\n[IPCONFIG]\nIP=localhost\n";
  // At 12,000 bytes this is more than the 4096 of the first case, so the write stops part way. The
  // 1 << 20 rows have ample room, so only the failure switched on can stop them.
  const QByteArray next(12'000, 'x');
  const struct {
    const char* what;
    qint64 room;
    bool flushFails, commitFails, cannotBegin;
  } cases[] = {
      {"some room, not enough", 4096, false, false, false},
      {"no room at all", 0, false, false, false},
      {"every byte taken, the flush fails", 1 << 20, true, false, false},
      {"the commit is refused", 1 << 20, false, true, false},
      {"no temporary can be made", 1 << 20, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put(u"settings.ini"_s, old);
    FullDisk disk;
    disk.room = c.room;
    disk.flushFails = c.flushFails;
    disk.commitFails = c.commitFails;
    disk.cannotBegin = c.cannotBegin;
    const SaveOutcome outcome = ReplaceFile(disk, path(), next);
    EXPECT_FALSE(outcome);
    EXPECT_FALSE(outcome.reason.isEmpty());
    // A refused commit is not counted either, so this holds for every row.
    EXPECT_EQ(disk.commits, 0);
    EXPECT_EQ(contents(), old);
  }
}

TEST_F(AtomicFileTest, EnoughRoomReplacesTheFileWhole) {
  put(u"settings.ini"_s, "old");
  FullDisk disk;
  // Exactly the size of "new": room that is just enough must do.
  disk.room = 3;
  EXPECT_TRUE(ReplaceFile(disk, path(), "new"));
  EXPECT_EQ(contents(), "new");
  EXPECT_TRUE(ReplaceFile(TheFileSystem(), path(), "real"));
  EXPECT_EQ(contents(), "real");
  EXPECT_EQ(files(), QStringList{u"settings.ini"_s});  // no temporary left
}

TEST_F(AtomicFileTest, KeepsTheFilesPermissionsUnlessToldOtherwise) {
  constexpr auto kShared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
  constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
  // Comparing under a mask leaves out the bits Qt reports for the current user. The two extra
  // write bits are there so that permissions wider than asked for would show.
  constexpr auto kMask = kShared | QFile::WriteGroup | QFile::WriteOther;
  put(u"settings.ini"_s, "old");
  ASSERT_TRUE(QFile::setPermissions(path(), kShared));
  ASSERT_TRUE(ReplaceFile(TheFileSystem(), path(), "new"));
  EXPECT_EQ(QFile::permissions(path()) & kMask, kShared);
  ASSERT_TRUE(ReplaceFile(TheFileSystem(), path(), "newer", kOwnerOnly));
  EXPECT_EQ(QFile::permissions(path()) & kMask, kOwnerOnly);
}

TEST_F(AtomicFileTest, AFolderInTheWayIsAFailure) {
  QDir(dir_.path()).mkdir(u"settings.ini"_s);
  EXPECT_FALSE(ReplaceFile(TheFileSystem(), path(), "new"));
}

TEST_F(AtomicFileTest, LeftoversOfAKilledWriteGoAndNothingElseDoes) {
  // A leftover is the file's full name, a dot, six ASCII letters or digits, then ".saving" and
  // nothing more. The rows that stay each break one part of that: four or seven characters, a
  // dash, an accented letter, an underscore for the dot, another file's name, or a further ending.
  const struct {
    QString name;
    bool removed;
  } cases[] = {
      {u"settings.ini.a1B2c3.saving"_s, true},
      {u"settings.ini.zzzzzz.saving"_s, true},
      {u"settings.ini"_s, false},
      {u"settings.ini.backup"_s, false},
      {u"settings.ini.a1B2c3"_s, false},
      {u"settings.ini.a1B2.saving"_s, false},
      {u"settings.ini.a1B2c3d.saving"_s, false},
      {u"settings.ini.a1-2c3.saving"_s, false},
      {u"settings.ini.a1\u00e92c3.saving"_s, false},
      {u"settings.ini_a1B2c3.saving"_s, false},
      {u"other.ini.a1B2c3.saving"_s, false},
      {u"settings.ini.a1B2c3.saving.txt"_s, false},
  };
  for (const auto& c : cases) put(c.name, "x");
  RemoveLeftovers(path());
  const QStringList left = files();
  for (const auto& c : cases) EXPECT_EQ(!left.contains(c.name), c.removed) << c.name.toStdString();
}

}  // namespace
