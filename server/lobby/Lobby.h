#pragma once

#include "server/lobby/LocalRooms.h"
#include "server/lobby/Session.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace lobbyd {

// Every connection's session, who of them is online under which index, and
// how many have not logged in (guests), in all and per address.
class Lobby {
 public:
  explicit Lobby(int maxPlayers) : maxPlayers_(maxPlayers) {}

  int maxPlayers() const { return maxPlayers_; }
  int connectionCount() const { return int(sessions_.size()); }
  int onlineCount() const { return int(online_.size()); }
  int guestCount() const { return connectionCount() - onlineCount(); }
  int guestsFrom(const QString& address) const { return guestsByAddress_.value(address); }
  bool full() const { return onlineCount() >= maxPlayers_; }

  Session& add(Connection* connection, const QString& address, SessionLimits limits, qint64 nowMs);
  // Forgets the session; logs it out first when it was online.
  void remove(Connection* connection);
  Session* find(const Connection* connection) const;
  Session* findOnline(QStringView name) const;
  // The guest silent the longest, at least `silentMs`, whatever its
  // address, that is not waiting for its password to be checked: whom a
  // newcomer may replace.
  Session* longestSilentGuest(qint64 nowMs, qint64 silentMs) const;
  // Guests silent at least `silentMs`, not waiting for a password check.
  QList<Session*> silentGuests(qint64 nowMs, qint64 silentMs) const;
  QList<Session*> sessions() const;

  // Puts the session online under the index the lobby gave it, with the
  // account's staff level.
  void logIn(Session& session, const QString& name, int index, int level);
  void logOut(Session& session);
  // Online sessions in index order; a copy, so that a caller's walk
  // survives a logout on the way.
  QList<Session*> online() const { return byIndex_; }
  // The lowest index no session here holds, for a lobby of this server
  // alone (its indices are distinct).
  int lowestFreeIndex() const;

  void sendToOnline(const QByteArray& message) const;

  // Which of the sessions here are in which room.
  LocalRooms& rooms() { return rooms_; }
  const LocalRooms& rooms() const { return rooms_; }

 private:
  void countGuest(const QString& address, int change);

  int maxPlayers_;
  QHash<const Connection*, std::shared_ptr<Session>> sessions_;
  QHash<QString, Session*> online_;  // by name key
  // Kept in order as they come and go: a login or a list must not sort
  // the whole lobby.
  QList<Session*> byIndex_;
  QHash<QString, int> guestsByAddress_;
  LocalRooms rooms_;
};

}  // namespace lobbyd
