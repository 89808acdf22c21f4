/*
 * Runs password checks and hashing for sessions through the shared queue. Both entry points hand
 * enqueue a start step; when the hasher answers, that step ends the queue's job, settles the guess
 * counts if it was a check, and only then calls back. The session is found again through its
 * connection at that moment, since it may have gone while the work ran.
 */
#include "server/protocol/PasswordJobs.h"

#include "server/net/Connection.h"
#include "server/protocol/Context.h"
#include "server/store/Database.h"

#include <QPointer>

namespace lobbyd {
namespace {

using namespace Qt::StringLiterals;

// Queues `start` for the session; `start` gets a `finished` to call when
// the work is done and the session (or null) it was for.
bool enqueue(Context& context, Session& session, std::function<qint64()> readyAt,
             std::function<void(std::function<Session*()> session, std::function<void()> finished)> start,
             Bumped bumped) {
  if (session.hashing) return false;
  // QPointer turns null once the connection is destroyed, so a late answer finds no session
  // instead of a dangling one.
  QPointer<Connection> connection = session.connection;
  auto find = [&context, connection]() -> Session* {
    Session* s = connection ? context.lobby.find(connection) : nullptr;
    // Looking the session up also ends its job, so the callback that receives it may queue the
    // next one at once.
    if (s) s->hashing = false;
    return s;
  };
  HashQueue::Job job{session.connection, std::move(readyAt),
                     [find, start = std::move(start)](std::function<void()> finished) { start(find, finished); },
                     [find, bumped = std::move(bumped)] {
                       // Needed even without a bumped callback: otherwise hashing would stay set
                       // and the session could never queue again.
                       Session* s = find();
                       if (bumped) bumped(s);
                     }};
  if (!context.passwords.queue.add(session.address, std::move(job))) return false;
  session.hashing = true;
  return true;
}

void rehashIfCheap(Context& context, const QString& account, const QByteArray& storedHash, const QString& password) {
  if (!context.passwords.hasher.needsRehash(storedHash)) return;
  context.passwords.hasher.hash(password, &context.passwords.owner, [&context, account](const QByteArray& hash) {
    // An account removed while the hash was being made updates no row, so setPasswordHash fails
    // and nothing is logged.
    if (hash.isEmpty() || !context.store.accounts.setPasswordHash(account, hash)) return;
    context.log.write(u"password hash of %1 brought up to the current cost"_s.arg(account));
  });
}

}  // namespace

bool VerifyPassword(Context& context, Session& session, const QString& account, const QByteArray& storedHash,
                    const QString& password, Verified done, Bumped bumped) {
  // Folded, so guesses at Bob and BOB count against one account.
  const QString key = NameKey(account);
  const QString address = session.address;
  auto readyAt = [&context, key, address] { return context.passwords.guesses.readyAt(key, address); };
  return enqueue(
      context, session, readyAt,
      [&context, key, address, account, storedHash, password, done](auto find, auto finished) {
        context.passwords.guesses.started(key, address, context.now());
        context.passwords.hasher.verify(storedHash, password, &context.passwords.owner, [=, &context](bool ok) {
          finished();
          if (ok) {
            context.passwords.guesses.succeeded(key);
            rehashIfCheap(context, account, storedHash, password);
          } else {
            context.passwords.guesses.failed(key, address, context.now());
          }
          done(find(), ok);
        });
      },
      std::move(bumped));
}

bool HashNewPassword(Context& context, Session& session, const QString& password, Hashed done, Bumped bumped) {
  // The readyAt is empty because a new password is no guess: no throttle holds this job back.
  return enqueue(
      context, session, {},
      [&context, password, done](auto find, auto finished) {
        context.passwords.hasher.hash(password, &context.passwords.owner, [=](const QByteArray& hash) {
          finished();
          done(find(), hash);
        });
      },
      std::move(bumped));
}

}  // namespace lobbyd
