/*
 * Turns events into log lines and writes them, under one mutex, to a sink, a file or standard
 * output. write() and fromClient() both end in writeLocked(), which expects the lock to be held.
 * fromClient() counts repeats in repeats_, and lines over the limit come out as one summary once a
 * later line finds the window over or flush() runs. flush() has to be called from time to time, or
 * a client that falls silent leaves its last summary unwritten.
 */
#include "server/ops/Log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lobbyd {

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kMaxLineLength = 400;  // a quoted name cannot make a line long

struct SeverityName {
  Severity severity;
  QLatin1StringView name;
  int priority;  // syslog's
};
// named() indexes this table by the enum's value, so the rows must keep the order in which
// Severity declares them.
constexpr SeverityName kSeverities[] = {
    {Severity::Debug, "debug"_L1, 7},
    {Severity::Info, "info"_L1, 6},
    {Severity::Warning, "warning"_L1, 4},
    {Severity::Error, "error"_L1, 3},
};

const SeverityName& named(Severity severity) { return kSeverities[int(severity)]; }

// Events quote what clients typed: a control character must not start a
// line of its own.
QString oneLine(const QString& event) {
  // An event of 450 characters becomes 403: its first 400 and three dots.
  QString text = event.size() > kMaxLineLength ? event.first(kMaxLineLength) + u"..."_s : event;
  for (QChar& c : text) {
    if (c.category() == QChar::Other_Control) c = u'?';
  }
  return text;
}

// The log file is appended to by this server alone; it names players and
// their addresses.
std::FILE* openLogFile(const QString& path, QString* error) {
  // O_APPEND puts each write at the file's current end. Mode 0600 applies only when the file is
  // created; an existing one keeps its mode.
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
  if (!file) {
    if (error) *error = u"cannot open the log file %1: %2"_s.arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    // fdopen() takes over the descriptor only when it succeeds, so after a failure it is closed
    // here.
    if (fd >= 0) ::close(fd);
  }
  return file;
}

}  // namespace

std::optional<Severity> ParseSeverity(const QString& name) {
  for (const SeverityName& s : kSeverities) {
    if (name == s.name) return s.severity;
  }
  return std::nullopt;
}

std::optional<LogFormat> ParseLogFormat(const QString& name) {
  if (name == u"text"_s) return LogFormat::Text;
  if (name == u"json"_s) return LogFormat::Json;
  return std::nullopt;
}

bool StandardOutputIsJournal() {
  const QByteArray stream = qgetenv("JOURNAL_STREAM");
  struct stat info = {};
  if (stream.isEmpty() || ::fstat(STDOUT_FILENO, &info) != 0) return false;
  // The variable holds "device:inode". It is inherited even when standard output is redirected
  // elsewhere, so its presence alone proves nothing and the numbers must match.
  return stream == QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino));
}

QString FormatLogLine(const LogOutput& output, Severity severity, const QDateTime& time, const QString& text) {
  const QString stamp = time.toUTC().toString(Qt::ISODateWithMs);
  const SeverityName& s = named(severity);
  if (output.format == LogFormat::Json) {
    const QJsonObject line{{u"time"_s, stamp}, {u"level"_s, QString(s.name)}, {u"message"_s, text}};
    return QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact));
  }
  const QString line = stamp + u' ' + s.name + u' ' + text;
  // An error line for the journal starts with "<3>". With a file set the prefix is left out, even
  // if journal is true.
  return output.journal && output.file.isEmpty() ? u"<%1>"_s.arg(s.priority) + line : line;
}

Log::~Log() {
  if (file_) std::fclose(file_);
}

bool Log::setOutput(const LogOutput& output, QString* error) {
  const std::lock_guard lock(mutex_);
  std::FILE* file = output.file.isEmpty() ? nullptr : openLogFile(output.file, error);
  if (!output.file.isEmpty() && !file) return false;
  // The old file is closed only once the new one is open, so a failure leaves the output as it
  // was.
  if (file_) std::fclose(file_);
  file_ = file;
  output_ = output;
  return true;
}

bool Log::reopen(QString* error) {
  const std::lock_guard lock(mutex_);
  if (output_.file.isEmpty()) return true;
  std::FILE* file = openLogFile(output_.file, error);
  if (!file) return false;
  // file_ is not null here: setOutput() stores it together with the file name, and the name is not
  // empty.
  std::fclose(file_);
  file_ = file;
  return true;
}

void Log::write(Severity severity, const QString& event) const {
  const std::lock_guard lock(mutex_);
  writeLocked(severity, event);
}

void Log::writeLocked(Severity severity, const QString& event) const {
  if (severity < output_.least) return;
  const QString line = FormatLogLine(output_, severity, QDateTime::currentDateTimeUtc(), oneLine(event));
  if (sink_) return sink_(line);
  std::FILE* out = file_ ? file_ : stdout;
  std::fputs(qUtf8Printable(line + u'\n'), out);
  std::fflush(out);
}

void Log::fromClient(const QString& client, const QString& kind, const QString& event, qint64 nowMs,
                     std::optional<int> linesPerWindow, Severity severity) {
  const std::lock_guard lock(mutex_);
  // The line feed keeps the pair "ab", "c" apart from "a", "bc".
  const QString key = client + u'\n' + kind;
  auto it = repeats_.find(key);
  // With a window of 10000 ms begun at 5000, a line at 14999 still counts in it; one at 15000
  // closes it and begins the next.
  if (it != repeats_.end() && nowMs - it->windowStart >= settings_.windowMs) {
    summarise(*it);
    repeats_.erase(it);
    it = repeats_.end();
  }
  if (it == repeats_.end())
    it = repeats_.insert(key,
                         Repeats{client, kind, nowMs, 0, linesPerWindow.value_or(settings_.linesPerWindow), severity});
  // Lines are counted past the limit too, as summarise() needs the total: with a limit of 5, the
  // eighth line is not written but makes the summary say 3 more.
  if (++it->lines <= it->limit) writeLocked(severity, event);
}

void Log::flush(qint64 nowMs) {
  const std::lock_guard lock(mutex_);
  for (auto it = repeats_.begin(); it != repeats_.end();) {
    if (nowMs - it->windowStart < settings_.windowMs) {
      ++it;
      continue;
    }
    summarise(*it);
    it = repeats_.erase(it);
  }
}

void Log::summarise(const Repeats& r) const {
  const int more = r.lines - r.limit;
  if (more <= 0) return;
  writeLocked(r.severity, u"%1 from %2: and %3 more like this in the last %4 s"_s.arg(r.kind, r.client)
                              .arg(QLocale(QLocale::English).toString(more))
                              .arg(settings_.windowMs / 1000));
}

}  // namespace lobbyd
