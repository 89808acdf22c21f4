#pragma once

#include "server/net/Clock.h"

// Time that moves only when a test says so.
class FakeClock : public lobbyd::Clock {
 public:
  qint64 nowMs() const override { return now_; }
  void advance(qint64 ms) { now_ += ms; }

 private:
  qint64 now_ = 1'000'000;  // well past zero, as a steady clock would be
};
