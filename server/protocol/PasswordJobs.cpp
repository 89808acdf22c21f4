#include "server/protocol/PasswordJobs.h"

#include "server/Server.h"
#include "server/net/Connection.h"
#include "server/store/Database.h"

#include <QPointer>

namespace lobbyd {
namespace {

using namespace Qt::StringLiterals;

// Queues `start` for the session; `start` gets a `finished` to call when
// the work is done and the session (or null) it was for.
bool enqueue(Server& server, Session& session, std::function<qint64()> readyAt,
             std::function<void(std::function<Session*()> session, std::function<void()> finished)> start,
             Bumped bumped) {
  if (session.hashing) return false;
  QPointer<Connection> connection = session.connection;
  auto find = [&server, connection]() -> Session* {
    Session* s = connection ? server.lobby().find(connection) : nullptr;
    if (s) s->hashing = false;
    return s;
  };
  HashQueue::Job job{session.connection, std::move(readyAt),
                     [find, start = std::move(start)](std::function<void()> finished) { start(find, finished); },
                     [find, bumped = std::move(bumped)] {
                       Session* s = find();
                       if (bumped) bumped(s);
                     }};
  if (!server.hashQueue().add(session.address, std::move(job))) return false;
  session.hashing = true;
  return true;
}

void rehashIfCheap(Server& server, const QString& account, const QByteArray& storedHash, const QString& password) {
  if (!server.hasher().needsRehash(storedHash)) return;
  server.hasher().hash(password, &server, [&server, account](const QByteArray& hash) {
    if (hash.isEmpty() || !server.accounts().setPasswordHash(account, hash)) return;
    server.log().write(u"password hash of %1 brought up to the current cost"_s.arg(account));
  });
}

}  // namespace

bool VerifyPassword(Server& server, Session& session, const QString& account, const QByteArray& storedHash,
                    const QString& password, Verified done, Bumped bumped) {
  const QString key = NameKey(account);
  const QString address = session.address;
  auto readyAt = [&server, key, address] { return server.guesses().readyAt(key, address); };
  return enqueue(
      server, session, readyAt,
      [&server, key, address, account, storedHash, password, done](auto find, auto finished) {
        server.guesses().started(key, address, server.now());
        server.hasher().verify(storedHash, password, &server, [=, &server](bool ok) {
          finished();
          if (ok) {
            server.guesses().succeeded(key);
            rehashIfCheap(server, account, storedHash, password);
          } else {
            server.guesses().failed(key, address, server.now());
          }
          done(find(), ok);
        });
      },
      std::move(bumped));
}

bool HashNewPassword(Server& server, Session& session, const QString& password, Hashed done, Bumped bumped) {
  return enqueue(
      server, session, {},
      [&server, password, done](auto find, auto finished) {
        server.hasher().hash(password, &server, [=](const QByteArray& hash) {
          finished();
          done(find(), hash);
        });
      },
      std::move(bumped));
}

}  // namespace lobbyd
