#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace lobbyd {

struct LogSettings {
  int linesPerWindow = 5;  // lines of one kind from one client written as they come
  int windowMs = 10'000;
};

// The server's log of logins, logouts and staff actions: one line per event,
// never a password. Standard output unless a sink is given (tests). Lines a
// client causes are summarised once it repeats itself, so no client can
// flood the log.
class Log {
 public:
  using Sink = std::function<void(const QString& line)>;
  explicit Log(Sink sink = {}, LogSettings settings = {}) : sink_(std::move(sink)), settings_(settings) {}
  void write(const QString& event) const;
  // A line caused by `client` (its address); `kind` groups its repeats.
  // `linesPerWindow`, when given, replaces the usual number for this kind.
  void fromClient(const QString& client, const QString& kind, const QString& event, qint64 nowMs,
                  std::optional<int> linesPerWindow = std::nullopt);
  // Writes the summary of every window that has ended by `nowMs`.
  void flush(qint64 nowMs);

 private:
  struct Repeats {
    QString client;
    QString kind;
    qint64 windowStart = 0;
    int lines = 0;
    int limit = 0;
  };
  void summarise(const Repeats& r) const;

  Sink sink_;
  LogSettings settings_;
  QHash<QString, Repeats> repeats_;  // by client and kind
};

}  // namespace lobbyd
