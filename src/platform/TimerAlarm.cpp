#include "platform/TimerAlarm.h"

#include <utility>

TimerAlarm::TimerAlarm() {
  timer_.setSingleShot(true);
  // A coarse timer may fire up to 5% early: a wait told as 16 s would end
  // after 15.2 s, a 15 s limit after 14.25 s.
  timer_.setTimerType(Qt::PreciseTimer);
  // Taken out before it runs: what is due may set the alarm again.
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (auto due = std::exchange(due_, {})) due();
  });
}

void TimerAlarm::Set(int milliseconds, std::function<void()> due) {
  due_ = std::move(due);
  timer_.start(milliseconds);
}

void TimerAlarm::Cancel() {
  timer_.stop();
  due_ = {};
}
