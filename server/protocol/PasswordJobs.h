#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace lobbyd {

struct Context;
struct Session;

// Password work for a session's request, through the server's fair queue:
// one job per connection at a time. Each answer gets the session back, or
// null when its connection has gone meanwhile. False when the job could not
// be queued (the session already has one, or the queue is full): the
// caller answers that the server is busy. A queued job may also lose its
// place to another address's (`bumped`, with the session or null): the
// caller then answers busy all the same.
using Bumped = std::function<void(Session* session)>;

// Checks `password` against the account's stored hash. Guesses are
// throttled per account and per address; a right password stored at a
// lower cost than today's is hashed again.
using Verified = std::function<void(Session* session, bool ok)>;
bool VerifyPassword(Context& context, Session& session, const QString& account, const QByteArray& storedHash,
                    const QString& password, Verified done, Bumped bumped = {});

// Hashes a new account's password; an empty hash means it failed.
using Hashed = std::function<void(Session* session, const QByteArray& hash)>;
bool HashNewPassword(Context& context, Session& session, const QString& password, Hashed done, Bumped bumped = {});

}  // namespace lobbyd
