#pragma once

#include "server/net/Clock.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace lobbyd {

// The password jobs waiting for the hasher's threads. Addresses are served
// in turn, so a flood from some addresses cannot keep out a login from
// another; each address may hold only a few jobs, and a job may wait for a
// time of its own (a throttled guess) without holding up the others, or
// one of the queue's places. When the places are all taken, an address
// with nothing queued takes the place of the newest waiting job of the
// address that holds the most, if that one holds more than one.
class HashQueue {
 public:
  struct Job {
    const void* owner;                // its connection: the job goes with it
    std::function<qint64()> readyAt;  // when it may start; empty: at once
    // Starts the work; `finished` must be called once it is done.
    std::function<void(std::function<void()> finished)> start;
    // It lost its place to another address's job and will not start.
    std::function<void()> bumped;
  };

  HashQueue(const Clock& clock, int running, int maxPending, int maxPendingPerAddress)
      : clock_(clock), maxRunning_(running), maxPending_(maxPending), maxPerAddress_(maxPendingPerAddress) {}

  // False when the address or the whole queue is full; the job is dropped.
  bool add(const QString& address, Job job);
  // Forgets the owner's jobs that have not started.
  void drop(const void* owner);
  // Starts what may start now; call when time has moved on.
  void pump();
  // Jobs queued or running.
  int pending() const { return pending_; }

 private:
  void finish(const QString& address);
  bool startNext(qint64 nowMs);
  // Jobs running or free to start: what the places are for.
  int holdingPlaces(qint64 nowMs) const;
  // Makes room for an address with nothing queued; false when no address
  // holds more than one job that could give its place.
  bool bumpForNewcomer();
  void forget(const QString& address, int jobs);

  const Clock& clock_;
  int maxRunning_;
  int maxPending_;
  int maxPerAddress_;
  QHash<QString, QList<Job>> waiting_;  // by address
  QHash<QString, int> perAddress_;      // queued or running
  QList<QString> turns_;                // addresses with waiting jobs, in turn
  int running_ = 0;
  int pending_ = 0;
  bool pumping_ = false;
  bool pumpAgain_ = false;
};

}  // namespace lobbyd
