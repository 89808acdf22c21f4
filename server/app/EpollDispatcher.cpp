#include "server/app/EpollDispatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimerEvent>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace lobbyd {
namespace {

constexpr int kEventsPerTurn = 256;  // the rest are still ready at the next turn

quint32 wantedEvents(const QSocketNotifier* read, const QSocketNotifier* write, const QSocketNotifier* exception) {
  return (read ? EPOLLIN : 0u) | (write ? EPOLLOUT : 0u) | (exception ? EPOLLPRI : 0u);
}

}  // namespace

EpollDispatcher::EpollDispatcher(QObject* parent)
    : QAbstractEventDispatcher(parent),
      epoll_(::epoll_create1(EPOLL_CLOEXEC)),
      wakeUps_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (epoll_ < 0 || wakeUps_ < 0) qFatal("cannot make the event loop: %s", strerror(errno));
  epoll_event e{};
  e.events = EPOLLIN;
  e.data.fd = wakeUps_;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wakeUps_, &e);
}

EpollDispatcher::~EpollDispatcher() {
  ::close(wakeUps_);
  ::close(epoll_);
}

void EpollDispatcher::registerSocketNotifier(QSocketNotifier* notifier) {
  const int fd = int(notifier->socket());
  Watched w = watched_.value(fd);
  switch (notifier->type()) {
    case QSocketNotifier::Read:
      w.read = notifier;
      break;
    case QSocketNotifier::Write:
      w.write = notifier;
      break;
    case QSocketNotifier::Exception:
      w.exception = notifier;
      break;
  }
  watch(fd, w);
}

void EpollDispatcher::unregisterSocketNotifier(QSocketNotifier* notifier) {
  const int fd = int(notifier->socket());
  const auto it = watched_.constFind(fd);
  if (it == watched_.cend()) return;
  Watched w = *it;
  for (QSocketNotifier** slot : {&w.read, &w.write, &w.exception})
    if (*slot == notifier) *slot = nullptr;
  watch(fd, w);
}

// A descriptor closed before its notifiers went has left the epoll set by
// itself, and its number may already be another's: add and change fall back
// on each other.
void EpollDispatcher::watch(int fd, const Watched& w) {
  const quint32 wanted = wantedEvents(w.read, w.write, w.exception);
  const bool known = watched_.contains(fd);
  if (wanted == 0) {
    if (known) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    watched_.remove(fd);
    return;
  }
  epoll_event e{};
  e.events = wanted;
  e.data.fd = fd;
  if (::epoll_ctl(epoll_, known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &e) != 0) {
    if (errno == ENOENT) ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
    else if (errno == EEXIST) ::epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &e);
  }
  watched_.insert(fd, w);
}

void EpollDispatcher::registerTimer(int timerId, qint64 intervalMs, Qt::TimerType timerType, QObject* object) {
  unregisterTimer(timerId);
  Timer& t = *timers_.insert(timerId, Timer{intervalMs, timerType, object, byDue_.end()});
  arm(timerId, t, Clock::now() + std::chrono::milliseconds(intervalMs));
}

void EpollDispatcher::arm(int timerId, Timer& timer, Clock::time_point due) {
  if (timer.due != byDue_.end()) byDue_.erase(timer.due);
  timer.due = byDue_.emplace(due, timerId);
}

bool EpollDispatcher::unregisterTimer(int timerId) {
  const auto it = timers_.find(timerId);
  if (it == timers_.end()) return false;
  byDue_.erase(it->due);
  timers_.erase(it);
  return true;
}

bool EpollDispatcher::unregisterTimers(QObject* object) {
  bool any = false;
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->object != object) {
      ++it;
      continue;
    }
    byDue_.erase(it->due);
    it = timers_.erase(it);
    any = true;
  }
  return any;
}

QList<QAbstractEventDispatcher::TimerInfo> EpollDispatcher::registeredTimers(QObject* object) const {
  QList<TimerInfo> out;
  for (auto it = timers_.cbegin(); it != timers_.cend(); ++it)
    if (it->object == object) out.append(TimerInfo(it.key(), int(it->intervalMs), it->type));
  return out;
}

int EpollDispatcher::remainingTime(int timerId) {
  const auto it = timers_.constFind(timerId);
  if (it == timers_.cend()) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(it->due->first - Clock::now());
  return int(std::max<qint64>(0, left.count()));
}

int EpollDispatcher::msToNextTimer() const {
  if (byDue_.empty()) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(byDue_.begin()->first - Clock::now());
  return int(std::clamp<qint64>(left.count(), 0, INT32_MAX));
}

// Only what was due when the pass began: a timer of no interval that is
// due again at once waits for the next turn, so sockets get theirs.
bool EpollDispatcher::fireDueTimers() {
  const Clock::time_point now = Clock::now();
  std::vector<int> due;
  for (auto it = byDue_.begin(); it != byDue_.end() && it->first <= now; ++it) due.push_back(it->second);
  for (const int id : due) {
    const auto it = timers_.find(id);
    if (it == timers_.end() || it->firing) continue;
    const auto interval = std::chrono::milliseconds(it->intervalMs);
    Clock::time_point next = it->due->first + interval;
    if (next <= now) next = now + interval;
    arm(id, *it, next);
    it->firing = true;
    QTimerEvent event(id);
    QCoreApplication::sendEvent(it->object, &event);
    // The handler may have killed it, or killed it and started another
    // under the same id.
    if (const auto after = timers_.find(id); after != timers_.end()) after->firing = false;
  }
  return !due.empty();
}

void EpollDispatcher::activate(int fd, quint32 events) {
  // Looked up at each step: a handler may close another's notifier, or its own.
  const auto notify = [this, fd](QSocketNotifier* Watched::*slot) {
    const auto it = watched_.constFind(fd);
    QSocketNotifier* notifier = it == watched_.cend() ? nullptr : (*it).*slot;
    if (!notifier) return;
    QEvent event(QEvent::SockAct);
    QCoreApplication::sendEvent(notifier, &event);
  };
  if (events & (EPOLLIN | EPOLLHUP | EPOLLERR)) notify(&Watched::read);
  if (events & (EPOLLOUT | EPOLLHUP | EPOLLERR)) notify(&Watched::write);
  if (events & EPOLLPRI) notify(&Watched::exception);
}

void EpollDispatcher::drainWakeUps() {
  std::uint64_t count = 0;
  while (::read(wakeUps_, &count, sizeof count) > 0) {
  }
  wakeUpSent_.store(false, std::memory_order_release);
}

bool EpollDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags) {
  interrupted_.store(false);
  emit awake();
  QCoreApplication::sendPostedEvents();
  // What was posted meanwhile has woken the loop already, so a wait ends at once.
  const bool mayWait = (flags & QEventLoop::WaitForMoreEvents) && !interrupted_.load();
  const bool timers = !(flags & QEventLoop::X11ExcludeTimers);
  int waitMs = 0;
  if (mayWait) {
    waitMs = timers ? msToNextTimer() : -1;
    emit aboutToBlock();
  }
  epoll_event ready[kEventsPerTurn];
  int n = ::epoll_wait(epoll_, ready, kEventsPerTurn, waitMs);
  if (n < 0) n = 0;  // EINTR: a signal, which its own notifier reports
  emit awake();
  bool handled = false;
  for (int i = 0; i < n; ++i) {
    const int fd = ready[i].data.fd;
    if (fd == wakeUps_) {
      drainWakeUps();
      continue;
    }
    if (flags & QEventLoop::ExcludeSocketNotifiers) continue;
    activate(fd, ready[i].events);
    handled = true;
  }
  if (timers && !interrupted_.load()) handled = fireDueTimers() || handled;
  return handled;
}

void EpollDispatcher::wakeUp() {
  if (wakeUpSent_.exchange(true, std::memory_order_acq_rel)) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakeUps_, &one, sizeof one);
}

void EpollDispatcher::interrupt() {
  interrupted_.store(true);
  wakeUp();
}

}  // namespace lobbyd
