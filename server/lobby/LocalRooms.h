#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace lobbyd {

struct Session;

// Which of this server's sessions are in which room, both ways, by room
// key: a room line reaches its members here without a look at anyone else.
class LocalRooms {
 public:
  // False when the session was in the room already.
  bool join(const QString& roomKey, Session* session);
  // False when the session was not in the room.
  bool leave(const QString& roomKey, Session* session);
  // Every room the session was in, in the order it joined them.
  QStringList leaveAll(Session* session);
  // Everyone here who was in the room, in the order they joined.
  QList<Session*> drop(const QString& roomKey);

  bool isMember(const QString& roomKey, const Session* session) const;
  const QList<Session*>& members(const QString& roomKey) const;
  QStringList roomsOf(const Session* session) const { return roomsOf_.value(session); }
  // Rooms with someone in them here, and how many.
  QHash<QString, int> counts() const;
  int memberships() const;

 private:
  QHash<QString, QList<Session*>> members_;
  QHash<const Session*, QStringList> roomsOf_;
};

}  // namespace lobbyd
