/*
 * Moves each connection's session between guest and player and keeps the lookups in step.
 * sessions_ owns a session from add() to remove(), while online_, byIndex_ and the room lists only
 * point at it, so it has to be logged out before it is destroyed. The guest count of an address
 * rises in add() and logOut() and falls in logIn() and remove().
 */
#include "server/lobby/Lobby.h"

#include "server/net/Connection.h"
#include "server/store/Database.h"

#include <algorithm>

namespace lobbyd {

Session& Lobby::add(Connection* connection, const QString& address, SessionLimits limits, qint64 nowMs) {
  auto session = std::make_shared<Session>(connection, address, limits, nowMs);
  sessions_.insert(connection, session);
  countGuest(address, +1);
  return *session;
}

void Lobby::remove(Connection* connection) {
  Session* session = find(connection);
  if (!session) return;
  // logOut() turns a player back into a counted guest and leaves a guest as it is, so the one
  // decrement below fits both.
  logOut(*session);
  countGuest(session->address, -1);
  sessions_.remove(connection);
}

QList<Session*> Lobby::sessions() const {
  QList<Session*> out;
  out.reserve(sessions_.size());
  for (const auto& s : sessions_) out.append(s.get());
  return out;
}

void Lobby::countGuest(const QString& address, int change) {
  // operator[] starts an unknown address at 0, and an entry back at 0 is removed, so no address
  // without guests stays in the hash.
  int& n = guestsByAddress_[address];
  n += change;
  if (n <= 0) guestsByAddress_.remove(address);
}

Session* Lobby::find(const Connection* connection) const {
  const auto it = sessions_.constFind(connection);
  return it == sessions_.cend() ? nullptr : it->get();
}

Session* Lobby::findOnline(QStringView name) const { return online_.value(NameKey(name)); }

QList<Session*> Lobby::silentGuests(qint64 nowMs, qint64 silentMs) const {
  QList<Session*> out;
  for (const auto& s : sessions_)
    if (!s->loggedIn() && !s->hashing && nowMs - s->silentSinceMs >= silentMs) out.append(s.get());
  return out;
}

Session* Lobby::longestSilentGuest(qint64 nowMs, qint64 silentMs) const {
  const QList<Session*> silent = silentGuests(nowMs, silentMs);
  const auto longest = std::min_element(silent.begin(), silent.end(), [](const Session* a, const Session* b) {
    return a->silentSinceMs < b->silentSinceMs;
  });
  return longest == silent.end() ? nullptr : *longest;
}

// Expects a session that is not logged in: a second call would put it into byIndex_ twice and
// lower the guest count again.
void Lobby::logIn(Session& session, const QString& name, int index, int level) {
  session.state = Session::State::LoggedIn;
  session.name = name;
  session.index = index;
  session.level = level;
  session.since = QDateTime::currentDateTimeUtc();
  session.features.clear();
  session.wholeListDue = true;
  session.listedSince.reset();
  online_.insert(NameKey(name), &session);
  const auto at = std::upper_bound(byIndex_.begin(), byIndex_.end(), index,
                                   [](int i, const Session* s) { return i < s->index; });
  byIndex_.insert(at, &session);
  countGuest(session.address, -1);
}

void Lobby::logOut(Session& session) {
  if (!session.loggedIn()) return;
  online_.remove(NameKey(session.name));
  // Goes to the first entry with this index, then looks for the session by pointer, so another
  // session with an equal index is not erased. It needs the index that is reset further down.
  const auto from = std::lower_bound(byIndex_.begin(), byIndex_.end(), session.index,
                                     [](const Session* s, int i) { return s->index < i; });
  if (const auto it = std::find(from, byIndex_.end(), &session); it != byIndex_.end()) byIndex_.erase(it);
  rooms_.leaveAll(&session);  // the server has told the others already
  countGuest(session.address, +1);
  session.state = Session::State::Connected;
  session.index = 0;
  session.level = 0;
  session.away = false;
  session.awayReason.clear();
  session.prompts.clear();
}

// Indices from 1 without a gap hold their own place; the first that does
// not follows the first gap.
int Lobby::lowestFreeIndex() const {
  qsizetype inPlace = 0, past = byIndex_.size();  // [0, inPlace) hold index = position + 1
  // With indices 1, 2, 4, position 1 holds 2, so inPlace becomes 2; position 2 holds 4, not 3, so
  // past becomes 2 and the answer is 3. An empty lobby gives 1.
  while (inPlace < past) {
    const qsizetype middle = (inPlace + past) / 2;
    if (byIndex_[middle]->index == middle + 1)
      inPlace = middle + 1;
    else
      past = middle;
  }
  return int(inPlace) + 1;
}

void Lobby::sendToOnline(const QByteArray& message) const {
  // A send may cut off a slow peer, but closed() is queued, so online_ does not change under this
  // loop.
  for (Session* s : std::as_const(online_)) s->connection->send(message);
}

}  // namespace lobbyd
