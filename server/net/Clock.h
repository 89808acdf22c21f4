#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

namespace lobbyd {

// Milliseconds on a steady clock. Every rule that waits reads its time here,
// so tests move time on instead of waiting.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual qint64 nowMs() const = 0;
};

class SteadyClock : public Clock {
 public:
  SteadyClock() { timer_.start(); }
  qint64 nowMs() const override { return timer_.elapsed(); }

 private:
  QElapsedTimer timer_;
};

}  // namespace lobbyd
