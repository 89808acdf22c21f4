#pragma once

#include <QString>

#include <functional>

namespace lobbyd {

// The server's log of logins, logouts and staff actions: one line per event,
// never a password. Standard output unless a sink is given (tests).
class Log {
 public:
  using Sink = std::function<void(const QString& line)>;
  explicit Log(Sink sink = {}) : sink_(std::move(sink)) {}
  void write(const QString& event) const;

 private:
  Sink sink_;
};

}  // namespace lobbyd
