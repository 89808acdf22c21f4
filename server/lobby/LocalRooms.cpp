/*
 * Keeps room membership in two hashes, members_ by room and roomsOf_ by session, which have to
 * change together. join(), leave() and drop() update both, and an entry that becomes empty is
 * erased, so a key in either hash stands for at least one membership. Sessions are only pointed
 * at, so each must leave its rooms before it is destroyed.
 */
#include "server/lobby/LocalRooms.h"

namespace lobbyd {

bool LocalRooms::join(const QString& roomKey, Session* session) {
  QStringList& rooms = roomsOf_[session];
  if (rooms.contains(roomKey)) return false;
  rooms.append(roomKey);
  members_[roomKey].append(session);
  return true;
}

bool LocalRooms::leave(const QString& roomKey, Session* session) {
  const auto rooms = roomsOf_.find(session);
  if (rooms == roomsOf_.end() || !rooms->removeOne(roomKey)) return false;
  if (rooms->isEmpty()) roomsOf_.erase(rooms);
  // Not compared with end(): roomsOf_ listed the room, so members_ has it too.
  const auto members = members_.find(roomKey);
  members->removeOne(session);
  if (members->isEmpty()) members_.erase(members);
  return true;
}

QStringList LocalRooms::leaveAll(Session* session) {
  // A copy, because leave() edits and may erase the entry being walked.
  const QStringList rooms = roomsOf_.value(session);
  for (const QString& key : rooms) leave(key, session);
  return rooms;
}

QList<Session*> LocalRooms::drop(const QString& roomKey) {
  const QList<Session*> gone = members_.take(roomKey);
  for (Session* s : gone) {
    const auto rooms = roomsOf_.find(s);
    rooms->removeOne(roomKey);
    if (rooms->isEmpty()) roomsOf_.erase(rooms);
  }
  return gone;
}

bool LocalRooms::isMember(const QString& roomKey, const Session* session) const {
  return roomsOf_.value(session).contains(roomKey);
}

// Refers to the live list, so a walk during which members may join or leave needs a copy.
const QList<Session*>& LocalRooms::members(const QString& roomKey) const {
  static const QList<Session*> none;
  const auto it = members_.constFind(roomKey);
  return it == members_.cend() ? none : *it;
}

QHash<QString, int> LocalRooms::counts() const {
  QHash<QString, int> out;
  for (auto it = members_.cbegin(); it != members_.cend(); ++it) out.insert(it.key(), int(it->size()));
  return out;
}

int LocalRooms::memberships() const {
  int n = 0;
  for (const QStringList& rooms : roomsOf_) n += int(rooms.size());
  return n;
}

}  // namespace lobbyd
