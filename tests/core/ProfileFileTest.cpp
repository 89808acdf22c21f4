/*
 * Reads and writes single keys of INI files in a scratch folder and compares the exact bytes left
 * on disk. Lookups ignore case and give an empty string for whatever is absent. Writes edit the
 * file in place, keeping the other lines, the line endings and a byte-order mark. One test forks a
 * writer and kills it halfway, to show that the old file stands until the new one is complete.
 */
#include "core/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

using ProfileFile::Read;
using ProfileFile::Write;

class ProfileFileTest : public testing::Test {
 protected:
  QString path(const QString& name = QStringLiteral("test.ini")) const { return dir_.filePath(name); }
  // WriteOnly truncates, so each call replaces the whole file; the bytes go in untouched, which
  // lets a test choose its own line endings.
  void put(const QByteArray& bytes) const {
    QFile f(path());
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
  }
  QByteArray contents() const {
    QFile f(path());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  QTemporaryDir dir_;
};

TEST_F(ProfileFileTest, MissingFileSectionOrKeyReadsEmpty) {
  // A null and an empty QString compare equal, so these checks do not tell the two apart.
  EXPECT_EQ(Read(QStringLiteral("MUSIC"), QStringLiteral("Music"), path()), QString());
  put("[MUSIC]\r\nMusic=1\r\n");
  EXPECT_EQ(Read(QStringLiteral("SOUND"), QStringLiteral("Music"), path()), QString());
  EXPECT_EQ(Read(QStringLiteral("MUSIC"), QStringLiteral("Loop"), path()), QString());
  EXPECT_EQ(Read(QStringLiteral("MUSIC"), QStringLiteral("Music"), path()), QStringLiteral("1"));
}

TEST_F(ProfileFileTest, NamesMatchWithoutRegardToCaseAndKeysStayInTheirSection) {
  // Blanks around the name and the value are dropped on reading. "Main" exists only under [SOUND],
  // so asking [MUSIC] for it finds nothing.
  put("[music]\nmusic = 1 \n[SOUND]\nSound=0\nMain=other\n");
  EXPECT_EQ(Read(QStringLiteral("MUSIC"), QStringLiteral("Music"), path()), QStringLiteral("1"));
  EXPECT_EQ(Read(QStringLiteral("MUSIC"), QStringLiteral("Main"), path()), QString());
}

TEST_F(ProfileFileTest, LongValueIsCutAt254Characters) {
  put("[A]\nK=" + QByteArray(300, 'x') + "\n");
  EXPECT_EQ(Read(QStringLiteral("A"), QStringLiteral("K"), path()), QString(254, u'x'));
}

TEST_F(ProfileFileTest, WriteCreatesFileSectionAndKey) {
  ASSERT_TRUE(Write(QStringLiteral("DATA"), QStringLiteral("News"), QStringLiteral("hello"), path()));
  EXPECT_EQ(contents(), QByteArray("[DATA]\nNews=hello\n"));
  // The new key joins the end of its existing section, while an unknown section is added at the
  // end of the file.
  ASSERT_TRUE(Write(QStringLiteral("DATA"), QStringLiteral("Other"), QStringLiteral("x"), path()));
  ASSERT_TRUE(Write(QStringLiteral("MORE"), QStringLiteral("Key"), QStringLiteral("y"), path()));
  EXPECT_EQ(contents(), QByteArray("[DATA]\nNews=hello\nOther=x\n[MORE]\nKey=y\n"));
}

TEST_F(ProfileFileTest, WriteReplacesOneValueAndKeepsEveryOtherLineAndTheLineEndings) {
  put("; comment\r\n[Remember]\r\nRemember=0\r\nname=old\r\n\r\n[IPCONFIG]\r\nIP=localhost\r\n");
  // The line is found as "name" and keeps that spelling; only the value changes.
  ASSERT_TRUE(Write(QStringLiteral("REMEMBER"), QStringLiteral("Name"), QStringLiteral("bob"), path()));
  // A new key goes right after the section's last key, before the blank line that parts it from
  // the next section, and takes over the file's \r\n.
  ASSERT_TRUE(Write(QStringLiteral("Remember"), QStringLiteral("AutoLogin"), QStringLiteral("1"), path()));
  EXPECT_EQ(contents(),
            QByteArray("; comment\r\n[Remember]\r\nRemember=0\r\nname=bob\r\nAutoLogin=1\r\n\r\n[IPCONFIG]\r\nIP=localhost\r\n"));
}

// A plain value loses its outer blanks when read, so a value such as "after " has to be written in
// a form that preserves them. Quotes that belong to the value must come back too.
TEST_F(ProfileFileTest, EveryValueRoundTrips) {
  const QString values[] = {QStringLiteral("  two spaces before"), QStringLiteral("after "), QStringLiteral("\"quoted\""),
                            QStringLiteral("'single'"), QStringLiteral("a = b"), QStringLiteral("café €"),
                            QStringLiteral("["), QString()};
  for (const QString& value : values) {
    ASSERT_TRUE(Write(QStringLiteral("S"), QStringLiteral("K"), value, path()));
    EXPECT_EQ(Read(QStringLiteral("S"), QStringLiteral("K"), path()), value) << value.toStdString();
  }
}

// Each \r and each \n becomes one space, so "a\r\n[" reads back as "a  [" with two spaces. The
// file keeps just two lines, the section and the key.
TEST_F(ProfileFileTest, LineBreakInAValueCannotAddAKeyOrSection) {
  ASSERT_TRUE(Write(QStringLiteral("DATA"), QStringLiteral("News"), QStringLiteral("a\r\n[IPCONFIG]\nIP=evil"), path()));
  EXPECT_EQ(Read(QStringLiteral("DATA"), QStringLiteral("News"), path()), QStringLiteral("a  [IPCONFIG] IP=evil"));
  EXPECT_EQ(Read(QStringLiteral("IPCONFIG"), QStringLiteral("IP"), path()), QString());
  EXPECT_EQ(contents().count('\n'), 2);
}

TEST_F(ProfileFileTest, WriteIntoAFileWithoutWriteAccessReportsFailure) {
  QDir(dir_.path()).mkdir(QStringLiteral("test.ini"));  // a folder where the file should be
  EXPECT_FALSE(Write(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"), path()));
}

// A writer killed in the middle of a write leaves the old file whole.
// Whether the process holds a file of the folder open other than `target`:
// the writer's temporary, named or not yet (an unnamed temporary shows in
// /proc as "folder/#inode (deleted)").
bool HoldsATemporary(pid_t pid, const QString& folder, const QString& target) {
  const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
  // QDir lists links whose target is gone, as well as pipes and sockets, only with System; a
  // deleted temporary would otherwise be missed.
  for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    const QString file = QFile::symLinkTarget(fds.filePath(fd));
    // The slash keeps a sibling folder whose name merely begins the same from matching. The target
    // is left out because the writer may have it open just to read the old contents.
    if (file.startsWith(folder + u'/') && file != target) return true;
  }
  return false;
}

TEST_F(ProfileFileTest, InterruptedWriteLeavesTheOldFileIntact) {
  const QByteArray old = "[S]\nK=old\n";
  put(old);
  const pid_t child = fork();
  // Must stop here if fork failed: kill with a pid of -1 would signal every process the user may
  // signal.
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 200 million characters make the write last long enough to be caught in the middle.
    Write(QStringLiteral("S"), QStringLiteral("K"), QString(200'000'000, u'x'), path());
    // Leaves without running destructors or the rest of the tests; a normal return would let the
    // child's copy of dir_ delete the folder the parent still uses.
    _exit(0);
  }
  // Kill it once it holds its temporary file open, that is while it writes.
  for (int i = 0; i < 100000 && !HoldsATemporary(child, dir_.path(), path()); ++i) QThread::usleep(200);
  // SIGKILL cannot be caught, so the writer gets no chance to tidy up or finish.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // False if the child ended by itself, in which case the comparison below would say nothing about
  // interruption.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished before it could be interrupted";
  EXPECT_EQ(contents(), old);
}

// A byte-order mark hides nothing: the first section is found, a write finds
// it too instead of adding a second one, and the mark stays.
TEST_F(ProfileFileTest, ByteOrderMarkIsSkippedWhenReadingAndKeptWhenWriting) {
  // The second case is a file holding the mark and nothing else: the new section follows it
  // directly, with no line break between.
  const struct {
    QByteArray before;
    const char16_t* read;
    QByteArray after;
  } cases[] = {
      {"\xEF\xBB\xBF[MUSIC]\r\nMusic=0\r\n", u"0", "\xEF\xBB\xBF[MUSIC]\r\nMusic=1\r\n"},
      {"\xEF\xBB\xBF", u"", "\xEF\xBB\xBF[MUSIC]\nMusic=1\n"},
      {"[MUSIC]\nMusic=0\n", u"0", "[MUSIC]\nMusic=1\n"},
  };
  for (const auto& c : cases) {
    put(c.before);
    EXPECT_EQ(Read(QStringLiteral("music"), QStringLiteral("Music"), path()), QString::fromUtf16(c.read));
    ASSERT_TRUE(Write(QStringLiteral("MUSIC"), QStringLiteral("Music"), QStringLiteral("1"), path()));
    EXPECT_EQ(contents(), c.after);
  }
}

// Name is replaced where it stands and Remember is added after it, although Remember comes first
// in the list. The first MUSIC key creates the section and the second finds it already there.
TEST_F(ProfileFileTest, SeveralKeysGoInOneWriteInTheirOrder) {
  put("[Remember]\nName=old\n");
  ASSERT_TRUE(ProfileFile::Write({{QStringLiteral("Remember"), QStringLiteral("Remember"), QStringLiteral("1")},
                                  {QStringLiteral("Remember"), QStringLiteral("Name"), QStringLiteral("bob")},
                                  {QStringLiteral("MUSIC"), QStringLiteral("Music"), QStringLiteral("0")},
                                  {QStringLiteral("MUSIC"), QStringLiteral("Loop"), QStringLiteral("1")}},
                                 path()));
  EXPECT_EQ(contents(), QByteArray("[Remember]\nName=bob\nRemember=1\n[MUSIC]\nMusic=0\nLoop=1\n"));
}
