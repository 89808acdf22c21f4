#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace lobbyd {

struct LogSettings {
  int linesPerWindow = 5;  // lines of one kind from one client written as they come
  int windowMs = 10'000;
};

enum class Severity { Debug, Info, Warning, Error };
enum class LogFormat { Text, Json };

// Where and how the log is written.
struct LogOutput {
  Severity least = Severity::Info;  // lines below it are left out
  LogFormat format = LogFormat::Text;
  // Standard output is journald's (systemd runs the server): each text line
  // starts with its syslog priority, which the journal takes off and keeps.
  bool journal = false;
  QString file;  // empty: standard output
};

std::optional<Severity> ParseSeverity(const QString& name);
std::optional<LogFormat> ParseLogFormat(const QString& name);
// True when JOURNAL_STREAM names the descriptor that standard output is.
bool StandardOutputIsJournal();

// One line of the log as written, without its line end.
QString FormatLogLine(const LogOutput& output, Severity severity, const QDateTime& time, const QString& text);

// The server's log of logins, logouts, staff actions and trouble: one line
// per event, never a password. Lines a client causes are summarised once it
// repeats itself, so no client can flood the log. Safe to write from any
// thread (Qt's own messages come from where they happen).
class Log {
 public:
  // `sink`, when given, takes each line instead of the output (tests).
  using Sink = std::function<void(const QString& line)>;
  explicit Log(Sink sink = {}, LogSettings settings = {}) : sink_(std::move(sink)), settings_(settings) {}
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Opens the log file, if there is one; false with `error` when it cannot.
  bool setOutput(const LogOutput& output, QString* error);
  // Opens the log file anew (after a rotation); the one before stays
  // when that fails.
  bool reopen(QString* error);

  void write(const QString& event) const { write(Severity::Info, event); }
  void write(Severity severity, const QString& event) const;
  // A line caused by `client` (its address, or a source such as "Qt");
  // `kind` groups its repeats. `linesPerWindow`, when given, replaces the
  // usual number for this kind.
  void fromClient(const QString& client, const QString& kind, const QString& event, qint64 nowMs,
                  std::optional<int> linesPerWindow = std::nullopt, Severity severity = Severity::Info);
  // Writes the summary of every window that has ended by `nowMs`.
  void flush(qint64 nowMs);

 private:
  struct Repeats {
    QString client;
    QString kind;
    qint64 windowStart = 0;
    int lines = 0;
    int limit = 0;
    Severity severity = Severity::Info;
  };
  void summarise(const Repeats& r) const;
  void writeLocked(Severity severity, const QString& event) const;

  Sink sink_;
  LogSettings settings_;
  LogOutput output_;
  std::FILE* file_ = nullptr;
  mutable std::recursive_mutex mutex_;
  QHash<QString, Repeats> repeats_;  // by client and kind
};

}  // namespace lobbyd
