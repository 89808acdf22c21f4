// The built program asked for its help or version where there is no display.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An exit code of -1 marks a run that crashed, timed out or never started, so a check for 0 fails
// on it.
struct Finished {
  int exitCode = -1;
  QString out, err;
};

// The executable with nothing that would name a display or a platform.
Finished RunWithoutDisplay(const QStringList& arguments) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The rest of the environment stays. QT_QPA_PLATFORM goes too, since a value such as "offscreen"
  // would let the program run without any display.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(QString::fromLatin1(name));
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(VINTREL_CLIENT_PATH), arguments);
  // Also false when the program could not be started. The limit keeps a program that goes on
  // running from hanging the test.
  if (!program.waitForFinished(30000)) {
    program.kill();
    program.waitForFinished();
    return {};
  }
  // exitCode() means something only after a normal exit, so a crash is turned into -1.
  return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
          QString::fromLocal8Bit(program.readAllStandardOutput()),
          QString::fromLocal8Bit(program.readAllStandardError())};
}

TEST(CommandLine, HelpAndVersionArePrintedWithoutADisplayAndEndTheProgram) {
  struct Row {
    QStringList arguments;
    QString firstLine;
  };
  const Row rows[] = {
      {{u"--help"_s}, u"Usage: vintrel [--help] [--version]"_s},
      {{u"-h"_s}, u"Usage: vintrel [--help] [--version]"_s},
      {{u"--version"_s}, u"Vintrel 1.0.0"_s},
      {{u"--unknown"_s, u"--version"_s, u"--help"_s}, u"Vintrel 1.0.0"_s},  // the first that asks
  };
  for (const Row& row : rows) {
    const Finished run = RunWithoutDisplay(row.arguments);
    const QString label = row.arguments.join(u' ');
    EXPECT_EQ(run.exitCode, 0) << label.toStdString() << "\n" << run.err.toStdString();
    // Compares the first line alone, because the help goes on after its usage line.
    EXPECT_EQ(run.out.section(u'\n', 0, 0), row.firstLine) << label.toStdString();
    EXPECT_TRUE(run.out.endsWith(u'\n')) << label.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << label.toStdString() << ": " << run.err.toStdString();
  }
}

// Without those, the program starts and, with no display, Qt ends it: the
// answer above really comes before the application.
TEST(CommandLine, AnythingElseStartsTheProgram) {
  const Finished run = RunWithoutDisplay({u"--unknown"_s});
  // A timeout gives -1 as well, but with empty err, so the last check tells it from Qt's refusal
  // to start.
  EXPECT_NE(run.exitCode, 0);
  EXPECT_TRUE(run.out.isEmpty());
  EXPECT_TRUE(run.err.contains(u"platform plugin"_s)) << run.err.toStdString();
}

TEST(CommandLine, TheManualPageListsEveryOptionOfTheHelp) {
  QFile page(QStringLiteral(VINTREL_SOURCE_DIR "/packaging/vintrel.1"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString manual = QString::fromUtf8(page.readAll());
  const QString help = RunWithoutDisplay({u"--help"_s}).out;
  // The lookbehind rejects a dash that follows a word character or another dash. "[--help]"
  // therefore yields "--help" once, and the inner dash of a word such as "read-only" yields
  // nothing.
  const QRegularExpression option(u"(?<![\\w-])(--?[a-z][a-z-]*)"_s);
  int seen = 0;
  for (auto match = option.globalMatch(help); match.hasNext(); ++seen) {
    const QString name = match.next().captured(1);
    // The manual's source writes each dash as \-, so "--help" is looked up as "\-\-help".
    QString escaped = name;
    escaped.replace(u"-"_s, u"\\-"_s);
    EXPECT_TRUE(manual.contains(escaped)) << name.toStdString();
  }
  // Guards against an empty help text, with which the loop would check nothing and pass. It counts
  // mentions, not distinct options: the usage line alone gives two.
  EXPECT_GE(seen, 3);
}

}  // namespace
