#pragma once

#include "platform/Alarm.h"

#include <QTimer>

// An alarm on a single-shot QTimer of the event loop.
class TimerAlarm final : public Alarm {
 public:
  TimerAlarm();
  void Set(int milliseconds, std::function<void()> due) override;
  void Cancel() override;

 private:
  QTimer timer_;
  std::function<void()> due_;
};
