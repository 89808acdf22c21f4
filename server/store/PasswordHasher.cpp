#include "server/store/PasswordHasher.h"

#include <QPointer>

#include <sodium.h>

namespace lobbyd {

HashCost HashCost::interactive() { return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE}; }

HashCost HashCost::minimum() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

namespace {

QByteArray hashText(const QByteArray& secret, HashCost cost) {
  QByteArray out(crypto_pwhash_STRBYTES, '\0');
  if (crypto_pwhash_str(out.data(), secret.constData(), std::size_t(secret.size()), cost.opslimit, cost.memlimit) != 0)
    return QByteArray();
  out.truncate(qsizetype(qstrlen(out.constData())));
  return out;
}

}  // namespace

PasswordHasher::PasswordHasher(HashCost cost, int threads) : cost_(cost) {
  if (sodium_init() < 0) qFatal("libsodium cannot be initialised");
  pool_.setMaxThreadCount(threads);
  QByteArray secret(32, '\0');
  randombytes_buf(secret.data(), std::size_t(secret.size()));
  decoy_ = hashText(secret.toBase64(), cost_);
}

PasswordHasher::~PasswordHasher() = default;

template <typename Result>
void PasswordHasher::run(std::function<Result()> job, QObject* context, std::function<void(Result)> done) {
  pending_.fetchAndAddRelaxed(1);
  pool_.start([this, job = std::move(job), guard = QPointer<QObject>(context), done = std::move(done)] {
    Result result = job();
    // The guard is only looked at on the receiver's thread, where the context lives.
    QMetaObject::invokeMethod(
        &receiver_,
        [this, guard, done, result] {
          pending_.fetchAndAddRelaxed(-1);
          if (guard) done(result);
        },
        Qt::QueuedConnection);
  });
}

void PasswordHasher::hash(const QString& password, QObject* context, std::function<void(QByteArray)> done) {
  const HashCost cost = cost_;
  run<QByteArray>([password, cost] { return hashText(password.toUtf8(), cost); }, context, std::move(done));
}

bool PasswordHasher::needsRehash(const QByteArray& storedHash) const {
  const QByteArray terminated = storedHash + '\0';
  return crypto_pwhash_str_needs_rehash(terminated.constData(), cost_.opslimit, cost_.memlimit) != 0;
}

void PasswordHasher::verify(const QByteArray& storedHash, const QString& password, QObject* context,
                            std::function<void(bool)> done) {
  run<bool>(
      [storedHash, password] {
        const QByteArray utf8 = password.toUtf8();
        const QByteArray terminated = storedHash + '\0';
        return !storedHash.isEmpty() &&
               crypto_pwhash_str_verify(terminated.constData(), utf8.constData(), std::size_t(utf8.size())) == 0;
      },
      context, std::move(done));
}

}  // namespace lobbyd
