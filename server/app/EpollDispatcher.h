#pragma once

#include <QAbstractEventDispatcher>
#include <QHash>

#include <atomic>
#include <chrono>
#include <map>

namespace lobbyd {

// The main thread's event loop on Linux's epoll: a turn costs what is ready,
// not what is open. Qt's own dispatcher hands poll() every descriptor at
// every turn, which with thousands of players became most of the server's
// time. Timers keep Qt's meaning: a repeating one that fell behind skips
// what it missed rather than firing in a burst.
class EpollDispatcher : public QAbstractEventDispatcher {
  Q_OBJECT

 public:
  explicit EpollDispatcher(QObject* parent = nullptr);
  ~EpollDispatcher() override;

  bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
  void registerSocketNotifier(QSocketNotifier* notifier) override;
  void unregisterSocketNotifier(QSocketNotifier* notifier) override;
  void registerTimer(int timerId, qint64 intervalMs, Qt::TimerType timerType, QObject* object) override;
  bool unregisterTimer(int timerId) override;
  bool unregisterTimers(QObject* object) override;
  QList<TimerInfo> registeredTimers(QObject* object) const override;
  int remainingTime(int timerId) override;
  void wakeUp() override;
  void interrupt() override;

 private:
  using Clock = std::chrono::steady_clock;
  using Queue = std::multimap<Clock::time_point, int>;  // timer ids by when they are due
  struct Watched {
    QSocketNotifier* read = nullptr;
    QSocketNotifier* write = nullptr;
    QSocketNotifier* exception = nullptr;
  };
  struct Timer {
    qint64 intervalMs;
    Qt::TimerType type;
    QObject* object;
    Queue::iterator due;
    bool firing = false;  // its handler runs: a nested loop must not fire it again
  };

  void watch(int fd, const Watched& w);
  void activate(int fd, quint32 events);
  void arm(int timerId, Timer& timer, Clock::time_point due);
  // Milliseconds until the next timer is due; -1: none is registered.
  int msToNextTimer() const;
  bool fireDueTimers();
  void drainWakeUps();

  int epoll_ = -1;
  int wakeUps_ = -1;  // an eventfd
  std::atomic<bool> wakeUpSent_{false};
  std::atomic<bool> interrupted_{false};
  QHash<int, Watched> watched_;
  QHash<int, Timer> timers_;
  Queue byDue_;
};

}  // namespace lobbyd
