#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <cstddef>
#include <functional>

namespace lobbyd {

// libsodium's crypto_pwhash limits. Hashing is deliberately slow and memory
// hungry; tests and benchmarks use the minimum.
struct HashCost {
  unsigned long long opslimit;
  std::size_t memlimit;
  static HashCost interactive();
  static HashCost minimum();
};

// Hashes and verifies passwords on worker threads so the event loop keeps
// serving everyone else meanwhile. Each answer runs on the thread of its
// context object, and not at all when that object is gone by then.
class PasswordHasher {
 public:
  PasswordHasher(HashCost cost, int threads);
  ~PasswordHasher();

  // An empty result means hashing failed (out of memory).
  void hash(const QString& password, QObject* context, std::function<void(QByteArray)> done);
  void verify(const QByteArray& storedHash, const QString& password, QObject* context, std::function<void(bool)> done);
  // True when the stored hash was made at another cost than today's.
  bool needsRehash(const QByteArray& storedHash) const;
  // A hash of a random secret at today's cost: checking a guess for a name
  // that has no account against it takes as long as for one that has.
  const QByteArray& decoy() const { return decoy_; }
  // Jobs queued or running.
  int pending() const { return pending_.loadRelaxed(); }

 private:
  template <typename Result>
  void run(std::function<Result()> job, QObject* context, std::function<void(Result)> done);

  HashCost cost_;
  QByteArray decoy_;
  QObject receiver_;  // lives on the owner's thread, outlives every job
  QThreadPool pool_;  // destroyed first: waits for its jobs
  QAtomicInt pending_;
};

}  // namespace lobbyd
