/*
 * Checks which folder the program works in and from which folder a file is then taken. The first
 * table lays out a small prefix on disk, lets PrepareProgramFolders decide between bin/ and a
 * per-user folder, and looks at the config.ini found there afterwards. The second hands
 * ProgramFolderFile a pair of folders made by hand, so it does not depend on the first. Both work
 * on real files in temporary folders, because the answers turn on what exists and what can be
 * written.
 */
#include "platform/ProgramFolder.h"
#include "support/CaseLabel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Creates the parent folders as needed. The path is cleaned first, so "Music/../config.ini" is
// written as config.ini without a Music folder having to exist. A failed ASSERT leaves just this
// helper; the calling test goes on.
void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(QDir::cleanPath(path)).absolutePath());
  QFile file(QDir::cleanPath(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The marker tells a file that cannot be opened from one that is empty.
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The execute bits stay set because a folder without them cannot be entered.
constexpr auto kReadOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;

// A prefix as a build or an installation leaves it: bin/ with the executable's
// folder, share/vintrel/ with the shipped data, and a user's data home.
struct Layout {
  // Declared first because the paths below are built from it; it is also destroyed last, after the
  // destructor has restored the permissions.
  QTemporaryDir root;
  QString bin = root.filePath(u"prefix/bin"_s);
  QString data = root.filePath(u"prefix/share/vintrel"_s);
  QString home = root.filePath(u"home"_s);
  QString own = root.filePath(u"home/Vintrel/program"_s);
  Layout() { QDir().mkpath(bin); }
  // The files in bin cannot be deleted while it is read-only, so write permission returns before
  // root removes the tree.
  ~Layout() { QFile::setPermissions(bin, kReadOnly | QFile::WriteOwner); }
};

struct FolderCase {
  const char* label;
  bool installed;  // share/vintrel holds the shipped config.ini
  bool binWritable;
  QByteArray userConfig;  // already in the per-user folder; empty: none
  bool perUser;           // expected: the per-user folder, not bin/
  QByteArray config;      // expected in the per-user folder
};

class Folders : public testing::TestWithParam<FolderCase> {};

TEST_P(Folders, AreDecidedAndPrepared) {
  const FolderCase& row = GetParam();
  // Root is not held back by permission bits, so bin would count as writable. Only the read-only
  // build depends on that: an installed program is expected in the per-user folder either way.
  if (!row.binWritable && !row.installed && geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  Layout at;
  Write(QDir(at.bin).filePath(u"config.ini"_s), "beside the executable");
  if (row.installed) Write(QDir(at.data).filePath(u"config.ini"_s), "installed");
  if (!row.userConfig.isEmpty()) Write(QDir(at.own).filePath(u"config.ini"_s), row.userConfig);
  // A read-only original shows whether the user's copy is made writable, as the last check
  // demands. Where nothing is installed there is no such file and the call changes nothing.
  QFile::setPermissions(QDir(at.data).filePath(u"config.ini"_s), QFile::ReadOwner | QFile::ReadOther);
  // This has to follow the writes above, which put config.ini into bin.
  if (!row.binWritable) QFile::setPermissions(at.bin, kReadOnly);

  const ProgramFolders folders = PrepareProgramFolders(at.bin, at.data, at.home);

  if (!row.perUser) {
    EXPECT_EQ(folders.folder, at.bin);
    EXPECT_TRUE(folders.shipped.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(at.own));
    return;
  }
  EXPECT_EQ(folders.folder, at.own);
  // A read-only build has no share/vintrel, so bin itself becomes the source of shipped files.
  EXPECT_EQ(folders.shipped, row.installed ? at.data : at.bin);
  const QString config = QDir(at.own).filePath(u"config.ini"_s);
  EXPECT_EQ(Read(config), row.config);
  EXPECT_TRUE(QFileInfo(config).permissions() & QFile::WriteOwner);
}

INSTANTIATE_TEST_SUITE_P(
    ProgramFolder, Folders,
    testing::Values(FolderCase{"Build", false, true, {}, false, {}},
                    FolderCase{"InstalledInAWritablePrefix", true, true, {}, true, "installed"},
                    FolderCase{"InstalledReadOnly", true, false, {}, true, "installed"},
                    FolderCase{"ReadOnlyCopyOfABuild", false, false, {}, true, "beside the executable"},
                    FolderCase{"UserConfigIsNeverOverwritten", true, false, "the user's", true, "the user's"}),
    CaseLabel{});

struct FileCase {
  const char* label;
  const char* relative;
  bool inOwn, inShipped;
  bool fromShipped;  // expected
};

class Files : public testing::TestWithParam<FileCase> {};

TEST_P(Files, ComeFromTheProgramFolderUnlessOnlyShipped) {
  const FileCase& row = GetParam();
  QTemporaryDir own, shipped;
  const QString relative = QString::fromLatin1(row.relative);
  if (row.inOwn) Write(own.filePath(relative), "own");
  if (row.inShipped) Write(shipped.filePath(relative), "shipped");
  const ProgramFolders folders{own.path(), shipped.path()};
  // A file found in neither folder is still expected at its place in the program folder, as in
  // MissingEverywhere.
  const QString expected = QDir::cleanPath((row.fromShipped ? shipped : own).filePath(relative));
  EXPECT_EQ(ProgramFolderFile(folders, relative), expected);
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, Files,
                         testing::Values(FileCase{"ShippedTune", "Music/lobby.mid", false, true, true},
                                         FileCase{"OwnTuneFirst", "Music/lobby.mid", true, true, false},
                                         FileCase{"ShippedPage", "home/index.html", false, true, true},
                                         FileCase{"MissingEverywhere", "Music/none.mid", false, false, false},
                                         FileCase{"ConfigNeverFromShipped", "config.ini", false, true, false},
                                         FileCase{"NewsStaysOwn", "News.ini", false, true, false},
                                         FileCase{"NoEscapeFromMusic", "Music/../config.ini", false, true, false}),
                         CaseLabel{});

TEST(ProgramFolder, ABuildReadsOnlyItsOwnFolder) {
  QTemporaryDir own;
  EXPECT_EQ(ProgramFolderFile({own.path(), {}}, u"Music/lobby.mid"_s), own.filePath(u"Music/lobby.mid"_s));
}

}  // namespace
