/*
 * Scans the arguments in order, builds the text for the first one it knows, writes it and turns
 * the outcome of the write into an exit code; the texts take host, port and version from
 * BuildSettings.
 */
#include "app/CommandLine.h"

#include "core/BuildSettings.h"

#include <cstdio>

QString HelpText() {
  return QStringLiteral(
             "Usage: vintrel [--help] [--version]\n"
             "The desktop client of the Vintrel game lobby: it connects to the lobby server\n"
             "on %1, TCP port %2, and shows the login window, then the lobby.\n"
             "\n"
             "  -h, --help     Print this help and end.\n"
             "  --version      Print the version and end.\n"
             "\n"
             "Its files are config.ini and News.ini in its program folder, and its per-user\n"
             "settings in Vintrel/ under the user's configuration folder. See vintrel(1).\n")
      .arg(QString::fromLatin1(BuildSettings::kServerHost))
      .arg(BuildSettings::kServerPort);
}

QString VersionText() {
  return QStringLiteral("Vintrel %1.%2.%3\n")
      .arg(BuildSettings::kVersionMajor)
      .arg(BuildSettings::kVersionMinor)
      .arg(BuildSettings::kVersionRevision);
}

std::optional<int> AnswerCommandLine(const QStringList& arguments) {
  // Skips the program's own name; with nothing after it the loop has no rounds.
  for (const QString& argument : arguments.mid(1)) {
    QString text;
    if (argument == u"--help" || argument == u"-h")
      text = HelpText();
    else if (argument == u"--version")
      text = VersionText();
    else
      continue;
    const QByteArray bytes = text.toLocal8Bit();
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    // Output is buffered, so a failure may show only at the flush; either one failing gives 1.
    return written && std::fflush(stdout) == 0 ? 0 : 1;
  }
  // Not the same as 0, which would make main() end at once.
  return std::nullopt;
}
