#pragma once

#include <functional>

// Runs something once after a delay, fakeable so that a test moves time on
// itself instead of waiting.
class Alarm {
 public:
  virtual ~Alarm() = default;
  // Replaces whatever was set before.
  virtual void Set(int milliseconds, std::function<void()> due) = 0;
  virtual void Cancel() = 0;
};
