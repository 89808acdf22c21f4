#include "server/lobby/RoomRules.h"

#include <algorithm>

namespace lobbyd::rooms {

constexpr int kMaxNameLength = 24;

int RoomLimit(int capacity, const Limits& limits) {
  return capacity > 0 ? std::min(capacity, limits.roomSize) : limits.roomSize;
}

Join JudgeJoin(const JoinFacts& f, const Limits& limits) {
  if (!f.roomExists) return Join::NoSuchRoom;
  // Joining again answers with the members, so a client that lost track
  // (a reconnect) can ask without being refused.
  if (f.alreadyMember) return Join::AlreadyIn;
  if (f.members >= RoomLimit(f.capacity, limits)) return Join::Full;
  if (f.roomsOfPlayer >= limits.roomsPerPlayer) return Join::TooManyRooms;
  return Join::Joins;
}

Leave JudgeLeave(bool member) { return member ? Leave::Leaves : Leave::NotMember; }

Make JudgeMake(const MakeFacts& f, const Limits& limits) {
  if (!f.nameValid) return Make::BadName;
  if (f.roomExists) return Make::Exists;
  if (f.staff) return Make::MakesLasting;
  if (f.ownsARoom) return Make::AlreadyOwnsOne;
  // The maker joins the room made: it must fit among their rooms.
  if (f.roomsOfPlayer >= limits.roomsPerPlayer) return Make::TooManyRooms;
  return Make::MakesTemporary;
}

Close JudgeClose(const CloseFacts& f) {
  if (!f.roomExists) return Close::NoSuchRoom;
  return f.staff || f.owner ? Close::Closes : Close::NotAllowed;
}

bool ClosesWhenLeft(bool temporary, int membersLeft) { return temporary && membersLeft == 0; }

bool ValidRoomName(QStringView name) {
  if (name.isEmpty() || name.size() > kMaxNameLength) return false;
  return std::all_of(name.begin(), name.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
  });
}

QString RoomKey(QStringView name) { return name.toString().toLower(); }

}  // namespace lobbyd::rooms
