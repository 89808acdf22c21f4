#pragma once

#include <QHash>
#include <QString>

namespace lobbyd {

struct GuessSettings {
  int freePerAccount = 3;   // failures that cost nothing
  int freePerAddress = 10;  // an address may hold several users
  int firstDelayMs = 1000;  // the wait after the first failure past the free ones, doubling after each
  int maxDelayMs = 5 * 60 * 1000;
  int forgetAfterMs = 15 * 60 * 1000;  // a record quiet this long is dropped
};

// Password failures counted in memory per account and per remote address.
// Past the free ones, each further attempt waits, before it is even hashed,
// twice as long after the previous attempt as the last one did.
class GuessThrottle {
 public:
  explicit GuessThrottle(GuessSettings settings) : settings_(settings) {}

  // The earliest time an attempt on `account` from `address` may be hashed.
  qint64 readyAt(const QString& account, const QString& address) const;
  // An attempt is hashed now: the next one waits its turn after this one.
  void started(const QString& account, const QString& address, qint64 nowMs);
  void failed(const QString& account, const QString& address, qint64 nowMs);
  // The right password clears the account's count (not the address's).
  void succeeded(const QString& account) { accounts_.remove(account); }
  void prune(qint64 nowMs);

  // The wait that follows `failures` failures when the first `free` are free.
  qint64 delayAfter(int failures, int free) const;

 private:
  struct Record {
    int failures = 0;
    qint64 lastMs = 0;
  };
  qint64 readyAt(const QHash<QString, Record>& records, const QString& key, int free) const;

  GuessSettings settings_;
  QHash<QString, Record> accounts_;  // by name key
  QHash<QString, Record> addresses_;
};

}  // namespace lobbyd
