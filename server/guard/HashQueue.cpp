#include "server/guard/HashQueue.h"

namespace lobbyd {

int HashQueue::holdingPlaces(qint64 nowMs) const {
  int holding = running_;
  for (const QList<Job>& jobs : waiting_) {
    for (const Job& j : jobs) holding += !j.readyAt || j.readyAt() <= nowMs;
  }
  return holding;
}

bool HashQueue::bumpForNewcomer() {
  QString busiest;
  int most = 1;
  for (auto it = waiting_.cbegin(); it != waiting_.cend(); ++it) {
    if (const int held = perAddress_.value(it.key()); held > most) {
      most = held;
      busiest = it.key();
    }
  }
  if (busiest.isEmpty()) return false;
  QList<Job>& jobs = waiting_[busiest];
  Job newest = jobs.takeLast();
  if (jobs.isEmpty()) {
    waiting_.remove(busiest);
    turns_.removeOne(busiest);
  }
  forget(busiest, 1);
  if (newest.bumped) newest.bumped();
  return true;
}

void HashQueue::forget(const QString& address, int jobs) {
  pending_ -= jobs;
  if ((perAddress_[address] -= jobs) <= 0) perAddress_.remove(address);
}

bool HashQueue::add(const QString& address, Job job) {
  const int count = perAddress_.value(address);
  if (count >= maxPerAddress_) return false;
  const qint64 now = clock_.nowMs();
  const bool needsPlace = !job.readyAt || job.readyAt() <= now;
  if (needsPlace && holdingPlaces(now) >= maxPending_ && (count > 0 || !bumpForNewcomer())) return false;
  ++perAddress_[address];
  ++pending_;
  QList<Job>& jobs = waiting_[address];
  // An address that had nothing waiting goes first: the busy ones have had
  // their turns.
  if (jobs.isEmpty()) turns_.prepend(address);
  jobs.append(std::move(job));
  pump();
  return true;
}

void HashQueue::drop(const void* owner) {
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    const qsizetype dropped = it->removeIf([owner](const Job& j) { return j.owner == owner; });
    if (dropped > 0) forget(it.key(), int(dropped));
    if (!it->isEmpty()) {
      ++it;
      continue;
    }
    turns_.removeOne(it.key());
    it = waiting_.erase(it);
  }
}

void HashQueue::pump() {
  // A job's start may finish it at once, which pumps again: loop instead.
  if (pumping_) {
    pumpAgain_ = true;
    return;
  }
  pumping_ = true;
  do {
    pumpAgain_ = false;
    const qint64 now = clock_.nowMs();
    while (running_ < maxRunning_ && startNext(now)) {
    }
  } while (pumpAgain_);
  pumping_ = false;
}

// The first address in turn with a job that may start: its first such job
// starts, and the address goes to the back of the line.
bool HashQueue::startNext(qint64 nowMs) {
  for (qsizetype t = 0; t < turns_.size(); ++t) {
    const QString address = turns_[t];
    QList<Job>& jobs = waiting_[address];
    for (qsizetype j = 0; j < jobs.size(); ++j) {
      if (jobs[j].readyAt && jobs[j].readyAt() > nowMs) continue;
      Job job = jobs.takeAt(j);
      turns_.removeAt(t);
      if (jobs.isEmpty())
        waiting_.remove(address);
      else
        turns_.append(address);
      ++running_;
      job.start([this, address] { finish(address); });
      return true;
    }
  }
  return false;
}

void HashQueue::finish(const QString& address) {
  --running_;
  forget(address, 1);
  pump();
}

}  // namespace lobbyd
