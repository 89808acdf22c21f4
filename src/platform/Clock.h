#pragma once

#include <QTime>

// The local time of day, fakeable so that a test knows what a clock shows.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QTime TimeOfDay() = 0;
};

class SystemClock final : public Clock {
 public:
  QTime TimeOfDay() override { return QTime::currentTime(); }
};
