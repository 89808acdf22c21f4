#include "platform/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

}  // namespace
