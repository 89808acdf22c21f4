#pragma once

#include "server/ops/Log.h"

#include <functional>

namespace lobbyd {

// While it lives, everything Qt prints (its drivers' and sockets' warnings
// too) goes through `log`: one line each, with its severity, and a message
// Qt repeats is summarised as a client's would be. `nowMs` is the clock of
// the log's summaries.
class QtMessagesToLog {
 public:
  QtMessagesToLog(Log& log, std::function<qint64()> nowMs);
  ~QtMessagesToLog();
  QtMessagesToLog(const QtMessagesToLog&) = delete;
  QtMessagesToLog& operator=(const QtMessagesToLog&) = delete;

  // The line a Qt message becomes: its lines joined, blank ones dropped;
  // empty when nothing is left.
  static QString oneLine(const QString& message);

 private:
  Log& log_;
  std::function<qint64()> nowMs_;
};

}  // namespace lobbyd
