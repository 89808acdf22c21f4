#include "server/guard/HashQueue.h"

namespace lobbyd {

bool HashQueue::add(const QString& address, Job job) {
  int& count = perAddress_[address];
  if (count >= maxPerAddress_ || pending_ >= maxPending_) {
    if (count == 0) perAddress_.remove(address);
    return false;
  }
  ++count;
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
    pending_ -= int(dropped);
    if (dropped > 0 && (perAddress_[it.key()] -= int(dropped)) == 0) perAddress_.remove(it.key());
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
  --pending_;
  if (--perAddress_[address] == 0) perAddress_.remove(address);
  pump();
}

}  // namespace lobbyd
