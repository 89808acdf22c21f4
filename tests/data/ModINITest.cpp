#include "data/ModINI.h"
#include "platform/DataProtection.h"
#include "support/LogicProgram.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FileExists, IsTrueOnlyForAnOrdinaryVisibleFile) {
  LogicProgram test;
  test.writeFile(u"Music/theme.mid"_s, "MThd");
  test.writeFile(u"Music/.hidden.wav"_s, "RIFF");
  QDir(test.folder()).mkpath(u"Music/folder.mid"_s);
  const struct {
    QString name;
    bool exists;
  } cases[] = {
      {u"config.ini"_s, true},          {u"Music/theme.mid"_s, true}, {u"Music/missing.mid"_s, false},
      {u"Music/folder.mid"_s, false},  {u"Music"_s, false},          {u"Music/.hidden.wav"_s, false},
      {u""_s, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ModINI::FileExists(c.name), c.exists) << c.name.toStdString();
}

TEST(RememberedPassword, IsStoredProtectedAndReadBack) {
  LogicProgram test;
  const QString config = ModINI::ConfigFile();
  ModINI::WriteRememberedPassword(u"s3cret pass"_s, config);
  const QString stored = ModINI::ReadINI(u"Remember"_s, u"Password"_s, config);
  EXPECT_FALSE(stored.isEmpty());
  EXPECT_FALSE(stored.contains(u"s3cret"_s));
  EXPECT_FALSE(test.readFile(u"config.ini"_s).contains("s3cret"));
  EXPECT_EQ(ModINI::ReadRememberedPassword(config), u"s3cret pass"_s);

  // Each write is freshly encrypted: the same password never gives the same text twice.
  ModINI::WriteRememberedPassword(u"s3cret pass"_s, config);
  EXPECT_NE(ModINI::ReadINI(u"Remember"_s, u"Password"_s, config), stored);
}

TEST(RememberedPassword, ReadsOlderClearValuesAndLosesDamagedOnes) {
  LogicProgram test;
  const QString config = ModINI::ConfigFile();
  const QString good = *DataProtection::Protect(u"pw"_s);
  QString damaged = good;
  const qsizetype middle = damaged.size() / 2;  // inside the ciphertext, clear of base64 padding bits
  damaged[middle] = damaged[middle] == u'A' ? u'B' : u'A';
  const struct {
    QString stored;
    QString read;
  } cases[] = {
      {u"plain old"_s, u"plain old"_s},
      {u""_s, u""_s},
      {good, u"pw"_s},
      {damaged, u""_s},
      {good.left(good.size() / 2), u""_s},
  };
  for (const auto& c : cases) {
    ModINI::WriteINI(u"Remember"_s, u"Password"_s, c.stored, config);
    EXPECT_EQ(ModINI::ReadRememberedPassword(config), c.read) << c.stored.toStdString();
  }
}

TEST(RememberedPassword, AnotherUsersKeyCannotReadIt) {
  LogicProgram test;
  const QString config = ModINI::ConfigFile();
  ModINI::WriteRememberedPassword(u"pw"_s, config);
  QTemporaryDir otherUser;
  qputenv("XDG_CONFIG_HOME", otherUser.path().toLocal8Bit());
  EXPECT_EQ(ModINI::ReadRememberedPassword(config), u""_s);
}

TEST(RememberedPassword, OneTooLongToStoreIsNotRemembered) {
  LogicProgram test;
  const QString config = ModINI::ConfigFile();
  ModINI::WriteRememberedPassword(u"old"_s, config);
  ModINI::WriteRememberedPassword(QString(200, u'x'), config);
  EXPECT_EQ(ModINI::ReadINI(u"Remember"_s, u"Password"_s, config), u""_s);
}

TEST(PasswordKey, IsCreatedOnFirstUseForTheUserOnly) {
  LogicProgram test;
  ASSERT_TRUE(DataProtection::Protect(u"pw"_s).has_value());
  const QString key = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(u"Vintrel/Vintrel/password.key"_s);
  QFile file(key);
  ASSERT_TRUE(file.exists()) << key.toStdString();
  EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
}
