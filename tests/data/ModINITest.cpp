/*
 * Exercises the settings layer on real files: which names count as existing files, how the
 * remembered password is protected, what happens when its key is damaged, and how odd file types
 * are treated. Each test first creates a LogicProgram, which supplies the program folder and
 * records the dialogs shown, and only then asks for ConfigFile. Protect and Unprotect share one
 * key file under XDG_CONFIG_HOME, so changing that file or that variable decides whether an
 * earlier password can still be read.
 */
#include "data/ModINI.h"
#include "platform/DataProtection.h"
#include "support/LogicProgram.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

using namespace Qt::StringLiterals;

TEST(FileExists, IsTrueOnlyForAnOrdinaryVisibleFile) {
  LogicProgram test;
  test.writeFile(u"Music/theme.mid"_s, "MThd");
  test.writeFile(u"Music/.hidden.wav"_s, "RIFF");
  // A folder named like a music file, to show that the type counts and not the extension.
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
  // Searches the raw file as well, so the clear text cannot have ended up under another key or in
  // a comment.
  EXPECT_FALSE(test.readFile(u"config.ini"_s).contains("s3cret"));
  EXPECT_EQ(ModINI::ReadRememberedPassword(config), u"s3cret pass"_s);

  // Each write is freshly encrypted: the same password never gives the same text twice.
  ModINI::WriteRememberedPassword(u"s3cret pass"_s, config);
  EXPECT_NE(ModINI::ReadINI(u"Remember"_s, u"Password"_s, config), stored);
}

// Text that is not in the protected form is returned unchanged, so a password stored in clear
// keeps working. Text that has the form but fails to decrypt, whether altered or cut in half,
// reads as empty and is not handed back as if it were the password.
TEST(RememberedPassword, ReadsOlderClearValuesAndLosesDamagedOnes) {
  LogicProgram test;
  const QString config = ModINI::ConfigFile();
  const QString good = *DataProtection::Protect(u"pw"_s);
  QString damaged = good;
  const qsizetype middle = damaged.size() / 2;  // inside the ciphertext, clear of base64 padding bits
  // Swaps in "B" for an "A" and "A" for anything else: the character is sure to change and still
  // be valid base64.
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
    // Goes round the protecting call, so the stored text is exactly the one in the table.
    ModINI::WriteINI(u"Remember"_s, u"Password"_s, c.stored, config);
    EXPECT_EQ(ModINI::ReadRememberedPassword(config), c.read) << c.stored.toStdString();
  }
}

TEST(RememberedPassword, AnotherUsersKeyCannotReadIt) {
  LogicProgram test;
  const QString config = ModINI::ConfigFile();
  ModINI::WriteRememberedPassword(u"pw"_s, config);
  QTemporaryDir otherUser;
  // The key is looked for under this folder, and the new one does not hold the key that encrypted
  // the value.
  qputenv("XDG_CONFIG_HOME", otherUser.path().toLocal8Bit());
  EXPECT_EQ(ModINI::ReadRememberedPassword(config), u""_s);
}

// Base64 alone needs 268 characters for 200 bytes, more than the 254 that ProfileFile::Read
// returns, so the stored text could not be read back whole. The earlier "old" is cleared too, so
// that no outdated password is offered.
TEST(RememberedPassword, OneTooLongToStoreIsNotRemembered) {
  LogicProgram test;
  const QString config = ModINI::ConfigFile();
  ModINI::WriteRememberedPassword(u"old"_s, config);
  ModINI::WriteRememberedPassword(QString(200, u'x'), config);
  EXPECT_EQ(ModINI::ReadINI(u"Remember"_s, u"Password"_s, config), u""_s);
}

TEST(PasswordKey, IsCreatedOnFirstUseForTheUserOnly) {
  LogicProgram test;
  // Called for its side effect: the first protection creates the key file.
  ASSERT_TRUE(DataProtection::Protect(u"pw"_s).has_value());
  const QString key = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(u"Vintrel/Vintrel/password.key"_s);
  QFile file(key);
  ASSERT_TRUE(file.exists()) << key.toStdString();
  EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
}

namespace {

// Asked for anew at each call, as the configuration folder can differ from test to test.
QString keyFile() { return DataProtection::KeyPath(); }

// Removes the previous key first so that its permissions cannot stand in the way of the new one. A
// failed ASSERT leaves only this helper, not the test that called it.
void putKey(const QByteArray& bytes, QFile::Permissions permissions) {
  QFile::remove(keyFile());
  QFile file(keyFile());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  ASSERT_TRUE(QFile::setPermissions(keyFile(), permissions));
}

QByteArray readKey() {
  QFile file(keyFile());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
// Serves twice: as the rights of the exposed key, and as the mask when checking that a key is back
// to its owner alone.
constexpr auto kEveryone = kOwnerOnly | QFile::ReadGroup | QFile::ReadOther;

}  // namespace

// Whatever became of the key, the next protection works: an unusable key is
// replaced (what it protected is lost), one that others could read is made
// the owner's alone and kept. Only a key that cannot be replaced fails.
TEST(PasswordKey, AnUnusableKeyIsReplacedAndAnExposedOneMadePrivate) {
  const struct {
    const char* what;
    std::function<void(const QByteArray& good)> damage;
    bool protects;
    bool earlierValueReads;
  } cases[] = {
      {"missing", [](const QByteArray&) { QFile::remove(keyFile()); }, true, false},
      {"empty", [](const QByteArray&) { putKey({}, kOwnerOnly); }, true, false},
      {"too short", [](const QByteArray& good) { putKey(good.left(16), kOwnerOnly); }, true, false},
      {"too long", [](const QByteArray& good) { putKey(good + good, kOwnerOnly); }, true, false},
      {"readable by others", [](const QByteArray& good) { putKey(good, kEveryone); }, true, true},
      {"a pipe in its place",
       [](const QByteArray&) {
         // Opening a pipe to read would block until a writer came, so the key's type has to be
         // found out before waiting on it.
         QFile::remove(keyFile());
         ASSERT_EQ(::mkfifo(QFile::encodeName(keyFile()).constData(), 0600), 0);
       },
       true, false},
      {"a folder in its place",
       [](const QByteArray&) {
         // A folder cannot be replaced by a file of the same name, which makes this the one case
         // where protection fails.
         QFile::remove(keyFile());
         ASSERT_TRUE(QDir().mkpath(keyFile()));
       },
       false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogicProgram test;
    // Creates the key that the damage below works on, and a value that shows later whether this
    // very key survived.
    const QString earlier = DataProtection::Protect(u"pw"_s).value_or(QString());
    ASSERT_FALSE(earlier.isEmpty());
    c.damage(readKey());

    // Comes before Unprotect on purpose, since this call replaces or repairs the key. With the
    // exposed key "pw" is still readable afterwards, but with a replaced one it is lost.
    const std::optional<QString> next = DataProtection::Protect(u"next"_s);
    EXPECT_EQ(next.has_value(), c.protects);
    EXPECT_EQ(DataProtection::Unprotect(earlier), c.earlierValueReads ? u"pw"_s : u""_s);
    if (c.protects) {
      EXPECT_EQ(DataProtection::Unprotect(next.value_or(QString())), u"next"_s);
      // A usable key is 32 bytes, so the cases above offer 0, 16 and 64 as wrong sizes.
      EXPECT_EQ(readKey().size(), 32);
      EXPECT_EQ(QFile::permissions(keyFile()) & kEveryone, kOwnerOnly);
    }
    // Matters for the folder case; where the key is an ordinary file there is no directory to
    // remove.
    QDir(keyFile()).removeRecursively();
  }
}

// A key that cannot be had never costs the stored password: it stays as it
// was, and the user is told.
TEST(RememberedPassword, OneThatCannotBeProtectedKeepsTheStoredValue) {
  LogicProgram test;
  const QString config = ModINI::ConfigFile();
  ASSERT_TRUE(ModINI::WriteRememberedPassword(u"good"_s, config));
  const QString stored = ModINI::ReadINI(u"Remember"_s, u"Password"_s, config);
  QFile::remove(keyFile());
  ASSERT_TRUE(QDir().mkpath(keyFile()));  // nothing can be written there
  // Refusal is reported through the return value, and the next check shows that the old text was
  // not cleared, unlike with a password that is too long.
  EXPECT_FALSE(ModINI::WriteRememberedPassword(u"other"_s, config));
  EXPECT_EQ(ModINI::ReadINI(u"Remember"_s, u"Password"_s, config), stored);
  QDir(keyFile()).removeRecursively();
}

// What is not a regular file of sane size is never opened: a FIFO would hold
// the start for ever, /dev/zero would fill the memory. It is told once and
// read as missing, and a write leaves it as it is.
TEST(SettingsFiles, AFifoADeviceAFolderOrAHugeFileIsToldOnceReadAsMissingAndLeftAlone) {
  // Each entry puts one unsuitable thing at the path and names the ending of the message expected
  // for it; the message begins with the file's name.
  const struct {
    const char* label;
    std::function<void(const QString&)> make;
    const char* told;
  } kinds[] = {
      {"fifo", [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
       " is not a regular file."},
      {"folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, " is not a regular file."},
      {"link to /dev/zero", [](const QString& path) { ASSERT_TRUE(QFile::link(u"/dev/zero"_s, path)); },
       " is not a regular file."},
      {"huge", [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         ASSERT_TRUE(file.resize(17 * 1024 * 1024));  // sparse: nothing is written
       },
       " is too large to be a settings file."},
  };
  for (const QString& name : {u"config.ini"_s, u"News.ini"_s}) {
    for (const auto& kind : kinds) {
      SCOPED_TRACE(name.toStdString() + " " + kind.label);
      // A new program for each of the eight pairs of name and kind, so its list of dialogs starts
      // empty.
      LogicProgram test;
      const QString path = QDir(test.folder()).filePath(name);
      // The name must be free, because mkfifo and link both fail on one that exists.
      QFile::remove(path);
      kind.make(path);
      const QFileInfo before(path);
      EXPECT_EQ(ModINI::ReadINI(u"MUSIC"_s, u"Music"_s, path), QString());
      EXPECT_EQ(ModINI::ReadINI(u"DATA"_s, u"News"_s, path), QString());
      // The third of four accesses to the same path, two reads and two writes, which together may
      // raise only one dialog.
      ModINI::WriteINI(u"DATA"_s, u"News"_s, u"hello"_s, path);
      EXPECT_FALSE(ModINI::WriteINIKeys({{u"DATA"_s, u"News"_s, u"again"_s}}, path));
      const QFileInfo after(path);
      EXPECT_EQ(after.isFile(), before.isFile());
      EXPECT_EQ(after.isDir(), before.isDir());
      EXPECT_EQ(after.isSymLink(), before.isSymLink());
      // Has to stop the test on a mismatch, as the next line reads the first box.
      ASSERT_EQ(test.dialogs->boxes.size(), 1);
      EXPECT_TRUE(test.dialogs->boxes[0].text.startsWith(name + QString::fromLatin1(kind.told)))
          << test.dialogs->boxes[0].text.toStdString();
    }
  }
}
