// The log's lines as an operator's tools read them, its file, and Qt's own
// messages through it.
#include "server/ops/Log.h"
#include "server/ops/QtMessages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using lobbyd::LogFormat;
using lobbyd::LogOutput;
using lobbyd::Severity;

// Builds an output setting in one expression, so that the tables and calls below can name just
// what differs.
LogOutput output(Severity least, LogFormat format = LogFormat::Text, bool journal = false, const QString& file = {}) {
  LogOutput o;
  o.least = least;
  o.format = format;
  o.journal = journal;
  o.file = file;
  return o;
}

TEST(Log, LinesHaveTheFormatTheOutputAsksFor) {
  // An empty output stands for the defaults, which give plain text. Under the journal a text line
  // starts with its syslog priority in angle brackets: 3 for error, 4 for warning, 7 for debug.
  // The prefix is dropped when the output is a file or JSON, even with the journal flag set.
  const struct {
    const char* name;
    LogOutput output;
    Severity severity;
    QString text;
    QString line;
  } rows[] = {
      {"Text",
       {},
       Severity::Info,
       u"listening on 127.0.0.1:16246"_s,
       u"2027-01-03T05:06:07.089Z info listening on 127.0.0.1:16246"_s},
      {"TextError", {}, Severity::Error, u"lost"_s, u"2027-01-03T05:06:07.089Z error lost"_s},
      {"Journal", output(Severity::Info, LogFormat::Text, true), Severity::Error, u"lost"_s,
       u"<3>2027-01-03T05:06:07.089Z error lost"_s},
      {"JournalWarning", output(Severity::Info, LogFormat::Text, true), Severity::Warning, u"slow"_s,
       u"<4>2027-01-03T05:06:07.089Z warning slow"_s},
      {"JournalDebug", output(Severity::Debug, LogFormat::Text, true), Severity::Debug, u"x"_s,
       u"<7>2027-01-03T05:06:07.089Z debug x"_s},
      {"JournalButAFile", output(Severity::Info, LogFormat::Text, true, u"lobbyd.log"_s), Severity::Info, u"x"_s,
       u"2027-01-03T05:06:07.089Z info x"_s},
      {"Json", output(Severity::Info, LogFormat::Json), Severity::Warning, u"a \"quoted\" name\\"_s,
       uR"({"level":"warning","message":"a \"quoted\" name\\","time":"2027-01-03T05:06:07.089Z"})"_s},
      {"JsonUnderJournal", output(Severity::Info, LogFormat::Json, true), Severity::Info, u"é"_s,
       uR"({"level":"info","message":"é","time":"2027-01-03T05:06:07.089Z"})"_s},
  };
  // The 89 milliseconds have to be padded to three digits, giving .089 in the expected lines.
  const QDateTime time(QDate(2027, 1, 3), QTime(5, 6, 7, 89), Qt::UTC);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(lobbyd::FormatLogLine(row.output, row.severity, time, row.text), row.line);
  }
}

TEST(Log, LeavesOutWhatIsBelowItsLevel) {
  QStringList lines;
  // Drops everything up to the first space, which is the timestamp: "2027-01-03T05:06:07.089Z
  // warning slow" becomes "warning slow", so the real time does not matter.
  lobbyd::Log log([&lines](const QString& l) { lines.append(l.section(u' ', 1)); });
  ASSERT_TRUE(log.setOutput(output(Severity::Warning), nullptr));
  // Written without a severity, this line must be left out at the Warning level just like the
  // debug line after it.
  log.write(u"login ann"_s);
  log.write(Severity::Debug, u"detail"_s);
  log.write(Severity::Warning, u"slow"_s);
  log.write(Severity::Error, u"lost"_s);
  EXPECT_EQ(lines, (QStringList{u"warning slow"_s, u"error lost"_s}));
  for (const auto& [name, severity] : {std::pair{u"debug"_s, Severity::Debug}, {u"error"_s, Severity::Error}})
    EXPECT_EQ(lobbyd::ParseSeverity(name), severity);
  // An unknown name gives an empty result, not a default level or format.
  EXPECT_FALSE(lobbyd::ParseSeverity(u"loud"_s));
  EXPECT_FALSE(lobbyd::ParseLogFormat(u"xml"_s));
}

TEST(Log, KnowsWhenStandardOutputIsTheJournal) {
  struct stat out = {};
  ASSERT_EQ(::fstat(STDOUT_FILENO, &out), 0);
  // The journal's variable holds the device and inode numbers of its stream as "device:inode".
  // Building that from this process's own standard output makes the check succeed wherever the
  // test runs.
  const QByteArray mine = QByteArray::number(quint64(out.st_dev)) + ':' + QByteArray::number(quint64(out.st_ino));
  const QByteArray before = qgetenv("JOURNAL_STREAM");
  // The variable alone is not enough: one that names another stream, as a child with redirected
  // output would inherit, must give false.
  for (const auto& [value, journal] : {std::pair{mine, true}, {QByteArray("1:2"), false}, {QByteArray(), false}}) {
    qputenv("JOURNAL_STREAM", value);
    EXPECT_EQ(lobbyd::StandardOutputIsJournal(), journal) << value.toStdString();
  }
  qputenv("JOURNAL_STREAM", before);
}

// A file that cannot be opened gives a marker text, so a failed comparison shows that it was
// missing and not empty.
QString contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : u"(missing)"_s;
}

TEST(Log, AFileIsOpenedAnewAfterARotation) {
  const QTemporaryDir dir;
  const QString path = dir.filePath(u"lobbyd.log"_s);
  lobbyd::Log log;
  QString error;
  ASSERT_TRUE(log.setOutput(output(Severity::Info, LogFormat::Text, false, path), &error)) << error.toStdString();
  log.write(u"one"_s);
  // Renaming does not affect the open file: the log keeps writing to it under its new name, so
  // "two" lands in the .1 file.
  ASSERT_TRUE(QFile::rename(path, path + u".1"_s));
  log.write(u"two"_s);  // still the rotated file until told
  // Opens the path again, which creates a fresh file because the old one has moved away.
  ASSERT_TRUE(log.reopen(&error)) << error.toStdString();
  log.write(u"three"_s);
  EXPECT_TRUE(contents(path + u".1"_s).contains(u" info one\n"_s));
  EXPECT_TRUE(contents(path + u".1"_s).endsWith(u" info two\n"_s));
  EXPECT_TRUE(contents(path).endsWith(u" info three\n"_s));
  // Exactly one line shows that nothing written before the reopening was copied or repeated.
  EXPECT_EQ(contents(path).count(u'\n'), 1);
  // Readable and writable by the owner alone. Qt reports the owner's rights and the current user's
  // rights as separate flags, and here both are the same person.
  EXPECT_EQ(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

  lobbyd::Log nowhere;
  // The folders in between do not exist and are not created, so opening fails and the error is
  // filled in.
  EXPECT_FALSE(
      nowhere.setOutput(output(Severity::Info, LogFormat::Text, false, dir.filePath(u"no/such/x.log"_s)), &error));
  EXPECT_TRUE(error.startsWith(u"cannot open the log file "_s)) << error.toStdString();
}

TEST(Log, QtMessagesBecomeOneLineEachAndRepeatsAreSummarised) {
  QStringList lines;
  // The limits are 2 equal messages written in a window of 10,000 ms; further ones are counted for
  // a summary.
  lobbyd::Log log([&lines](const QString& l) { lines.append(l.section(u' ', 1)); }, {2, 10'000});
  qint64 now = 1000;
  {
    // The route lasts as long as this object. The block ends it before the last warning, which
    // therefore must not appear in the lines.
    const lobbyd::QtMessagesToLog route(log, [&now] { return now; });
    // Of 22 equal warnings, 2 are written at once and 20 are counted.
    for (int i = 0; i < 22; ++i) qWarning("QPSQLResult: Unable to free statement");
    qDebug("\n\n");
    // A message with several lines becomes one: the parts are trimmed, empty ones dropped and the
    // rest joined with " / ".
    qCritical("first\n\n  second  \n");
    // The window opened at 1000, so 11,000 is the moment it has lasted its full 10 seconds and
    // flush writes the summary of 20.
    now = 11'000;
    log.flush(now);
  }
  qWarning("after the route is gone");
  EXPECT_EQ(lines, (QStringList{u"warning QPSQLResult: Unable to free statement"_s,
                                u"warning QPSQLResult: Unable to free statement"_s, u"error first / second"_s,
                                u"warning QPSQLResult: Unable to free statement from Qt: and 20 more like this in"
                                " the last 10 s"_s}));
}

}  // namespace
