#include "platform/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>

#include "support/LogicProgram.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

void put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A lock that names no holder is what a crash leaves; one that names a live
// holder is someone's and stays.
TEST(UserSettingsLock, OnlyALockThatNamesNoHolderIsCleared) {
  QTemporaryDir dir;
  const QString lock = dir.filePath(u"store.conf.lock"_s);
  std::unique_ptr<QLockFile> held;
  const struct {
    const char* what;
    std::function<void()> make;
    bool cleared;
  } cases[] = {
      {"none", [] {}, false},
      {"empty", [&] { put(lock, {}); }, true},
      {"not a lock", [&] { put(lock, "garbage"); }, true},
      {"held by a running program",
       [&] {
         held = std::make_unique<QLockFile>(lock);
         ASSERT_TRUE(held->tryLock(0));
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const bool existed = QFileInfo::exists(lock);
    EXPECT_EQ(UserSettings::ClearAbandonedLock(lock), c.cleared);
    EXPECT_EQ(QFileInfo::exists(lock), existed && !c.cleared);
    held.reset();
    QFile::remove(lock);
  }
}

TEST(UserSettingsLock, AWriteGoesThroughAnEmptyLockLeftByACrash) {
  const QString file = UserSettings::FilePath();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
  put(file + u".lock"_s, {});
  EXPECT_TRUE(UserSettings::Write(u"Options"_s, u"Prompt"_s, u"1"_s));
  EXPECT_EQ(UserSettings::Read(u"Options"_s, u"Prompt"_s), u"1"_s);
  EXPECT_FALSE(QFileInfo::exists(file + u".lock"_s));
}

// The per-user store and its lock are opened only when they are regular
// files; a lock that cannot be had within 2 s gives the write up, told once,
// instead of freezing the window.
TEST(UserSettingsFiles, AFifoStoreOrALockThatIsAFolderOrHeldIsGivenUpAndToldOnce) {
  const struct {
    const char* label;
    std::function<std::unique_ptr<QLockFile>(const QString& store)> make;
    bool readable;  // what was written before stays readable
    const char* told;
  } rows[] = {
      {"the store is a FIFO",
       [](const QString& store) {
         EXPECT_EQ(mkfifo(QFile::encodeName(store).constData(), 0600), 0);
         return std::unique_ptr<QLockFile>();
       },
       false, "Vintrel.conf is not a regular file."},
      {"the lock is a folder",
       [](const QString& store) {
         EXPECT_TRUE(QDir().mkpath(store + u".lock"_s));
         return std::unique_ptr<QLockFile>();
       },
       true, "Vintrel.conf.lock is not a regular file"},
      {"the lock is held",
       [](const QString& store) {
         auto held = std::make_unique<QLockFile>(store + u".lock"_s);
         EXPECT_TRUE(held->lock());
         return held;
       },
       true, "The settings are locked by another program"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    LogicProgram test;  // told of nothing yet
    // The test's own config folder (QSettings reads where it lives once a run).
    const QString store = UserSettings::FilePath();
    QFile::remove(store);
    QDir(store + u".lock"_s).removeRecursively();
    QFile::remove(store + u".lock"_s);
    ASSERT_TRUE(UserSettings::Write(u"Options"_s, u"Prompt"_s, u"1"_s));
    ASSERT_EQ(QSettings(u"Vintrel"_s, u"Vintrel"_s).fileName(), store);  // the store QSettings itself opens
    if (!row.readable) QFile::remove(store);
    const std::unique_ptr<QLockFile> held = row.make(store);
    EXPECT_FALSE(UserSettings::Write(u"Options"_s, u"Prompt"_s, u"0"_s));
    EXPECT_FALSE(UserSettings::Write(u"Options"_s, u"Prompt"_s, u"0"_s));
    EXPECT_EQ(UserSettings::Read(u"Options"_s, u"Prompt"_s), row.readable ? u"1"_s : QString());
    ASSERT_EQ(test.dialogs->boxes.size(), 1);
    EXPECT_TRUE(test.dialogs->boxes[0].text.startsWith(QString::fromLatin1(row.told)))
        << test.dialogs->boxes[0].text.toStdString();
  }
}

}  // namespace
