/*
 * Works out from past failures when the next password attempt may run, with one record per account
 * and one per address; the later of the two times wins. The times passed in must all come from one
 * clock.
 */
#include "server/guard/GuessThrottle.h"

#include <algorithm>

namespace lobbyd {

qint64 GuessThrottle::delayAfter(int failures, int free) const {
  if (failures < free) return 0;
  // With 3 free and the default delays, 3 failures give 1000 ms, 4 give 2000, and 12 would give
  // 512000 but are capped at 300000. The limit of 30 keeps the shift within 64 bits.
  const int doublings = std::min(failures - free, 30);
  return std::min<qint64>(settings_.maxDelayMs, qint64(settings_.firstDelayMs) << doublings);
}

qint64 GuessThrottle::readyAt(const QHash<QString, Record>& records, const QString& key, int free) const {
  const auto it = records.constFind(key);
  if (it == records.cend()) return 0;
  const qint64 delay = delayAfter(it->failures, free);
  return delay == 0 ? 0 : it->lastMs + delay;
}

qint64 GuessThrottle::readyAt(const QString& account, const QString& address) const {
  return std::max(readyAt(accounts_, account, settings_.freePerAccount),
                  readyAt(addresses_, address, settings_.freePerAddress));
}

void GuessThrottle::started(const QString& account, const QString& address, qint64 nowMs) {
  for (auto [records, key] : {std::pair{&accounts_, &account}, std::pair{&addresses_, &address}}) {
    // Only an existing record is moved; an attempt with no earlier failures creates none.
    if (const auto it = records->find(*key); it != records->end()) it->lastMs = nowMs;
  }
}

void GuessThrottle::failed(const QString& account, const QString& address, qint64 nowMs) {
  for (auto [records, key] : {std::pair{&accounts_, &account}, std::pair{&addresses_, &address}}) {
    Record& r = (*records)[*key];
    ++r.failures;
    r.lastMs = nowMs;
  }
}

void GuessThrottle::prune(qint64 nowMs) {
  for (QHash<QString, Record>* records : {&accounts_, &addresses_}) {
    records->removeIf([&](const auto& it) { return nowMs - it.value().lastMs > settings_.forgetAfterMs; });
  }
}

}  // namespace lobbyd
