// The database and the TLS key hold secrets: their files are the server
// user's alone whatever the umask, and an older world-readable file is
// fixed at start.
#include "server/net/Certificates.h"
#include "server/store/Accounts.h"
#include "server/store/Database.h"
#include "server/store/PrivateFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Sets the umask for a scope and puts the old one back, which ::umask returns when it sets the
// new. The mask belongs to the whole process, so without the destructor it would leak into later
// tests.
class Umask {
 public:
  explicit Umask(mode_t mask) : before_(::umask(mask)) {}
  ~Umask() { ::umask(before_); }

 private:
  mode_t before_;
};

// Returns the permission bits without the file type, or -1 if stat fails. No real mode equals -1,
// so a missing file fails the comparison too.
int modeOf(const QString& path) {
  struct stat info = {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
  return int(info.st_mode & 07777);
}

void expectModes(const QList<std::pair<QString, int>>& expected) {
  for (const auto& [path, mode] : expected) EXPECT_EQ(modeOf(path), mode) << path.toStdString();
}

bool addAccount(lobbyd::Database& db, const QString& name) {
  return lobbyd::Accounts(db).create(name, "$argon2id$x", {}, QDate(2026, 1, 1)) == lobbyd::Accounts::Created::Yes;
}

// Under umask 022 a plain create would give 0755 folders and 0644 files. Neither "new" nor
// "new/data" exists beforehand, so both levels must come out as 0700.
TEST(PrivateFiles, ANewLobbyIsTheOwnersAloneUnderUmask022) {
  const Umask mask(022);
  const QTemporaryDir dir;
  const QString folder = dir.filePath(u"new/data"_s);
  const QString path = QDir(folder).filePath(u"lobby.sqlite"_s);
  lobbyd::Database db;
  QString error;
  ASSERT_TRUE(db.open(path, &error)) << error.toStdString();
  ASSERT_TRUE(addAccount(db, u"Ann"_s));  // the -wal and -shm are there while it is open
  ASSERT_TRUE(lobbyd::EnsureSelfSignedCertificate(folder, &error)) << error.toStdString();
  const lobbyd::CertificateFiles tls = lobbyd::CertificateFilesIn(folder);
  expectModes({{dir.filePath(u"new"_s), 0700},
               {folder, 0700},
               {path, 0600},
               {path + u"-wal"_s, 0600},
               {path + u"-shm"_s, 0600},
               {tls.key, 0600}});
}

TEST(PrivateFiles, AReadableDatabaseIsMadePrivateAtStartAndSaysSo) {
  const Umask mask(022);
  const QTemporaryDir dir;
  const QString path = dir.filePath(u"lobby.sqlite"_s);
  // Stays open to the end of the test: SQLite normally deletes the -wal and -shm files when the
  // last connection closes, and the chmod below needs all three.
  lobbyd::Database before;
  ASSERT_TRUE(before.open(path, nullptr));
  ASSERT_TRUE(addAccount(before, u"Ann"_s));
  const QStringList files{path, path + u"-wal"_s, path + u"-shm"_s};
  // Unlike file creation, chmod ignores the umask, so the files are exactly 0644 whatever the
  // mask.
  for (const QString& file : files) ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);

  QStringList log;
  lobbyd::Database db([&log](const QString& line) { log.append(line); });
  QString error;
  ASSERT_TRUE(db.open(path, &error)) << error.toStdString();
  EXPECT_TRUE(lobbyd::Accounts(db).find(u"ann"_s));
  for (const QString& file : files) {
    EXPECT_EQ(modeOf(file), 0600) << file.toStdString();
    EXPECT_TRUE(log.contains(file + u" was readable by others (0644): now 0600"_s)) << log.join(u'\n').toStdString();
  }
  // One line for each of the three files and nothing else.
  EXPECT_EQ(log.size(), 3);
}

TEST(PrivateFiles, TheDataFolderIsMadePrivateOnlyWhenAsked) {
  const QTemporaryDir dir;
  const QString folder = dir.filePath(u"data"_s);
  ASSERT_TRUE(QDir().mkdir(folder));
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
  QString error;
  // With false the call still succeeds but leaves the mode alone; with true it tightens the same
  // existing folder to 0700.
  ASSERT_TRUE(lobbyd::MakePrivateFolder(folder, false, &error));
  EXPECT_EQ(modeOf(folder), 0755);  // someone else's folder, named by --db
  ASSERT_TRUE(lobbyd::MakePrivateFolder(folder, true, &error));
  EXPECT_EQ(modeOf(folder), 0700);
}

}  // namespace
