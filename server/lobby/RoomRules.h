#pragma once

#include <QString>
#include <QStringView>

// What a player may do with a room, decided from what the lobby knows at
// that moment. Nothing here touches a store or a socket: each server reads
// the facts (inside one lock when servers share a database) and asks.
namespace lobbyd::rooms {

struct Limits {
  int roomSize = 200;       // players a room
  int roomsPerPlayer = 10;  // rooms a player is in at once
};

// The facts about a player and a room that a join turns on.
struct JoinFacts {
  bool roomExists = false;
  bool alreadyMember = false;
  int members = 0;        // in the room now, lobby-wide
  int capacity = 0;       // what the room itself holds; 0: no limit of its own
  int roomsOfPlayer = 0;  // rooms the player is in now, lobby-wide
};
enum class Join { Joins, AlreadyIn, NoSuchRoom, Full, TooManyRooms };
Join JudgeJoin(const JoinFacts& facts, const Limits& limits);
// The most players the room takes: its own capacity or the lobby's limit,
// whichever is smaller.
int RoomLimit(int capacity, const Limits& limits);

enum class Leave { Leaves, NotMember };
Leave JudgeLeave(bool member);

struct MakeFacts {
  bool nameValid = false;
  bool roomExists = false;
  bool staff = false;
  bool ownsARoom = false;  // the player's own temporary room is open
  int roomsOfPlayer = 0;
};
// Staff make lasting rooms; a player one temporary room of their own.
enum class Make { MakesLasting, MakesTemporary, BadName, Exists, AlreadyOwnsOne, TooManyRooms };
Make JudgeMake(const MakeFacts& facts, const Limits& limits);

struct CloseFacts {
  bool roomExists = false;
  bool staff = false;
  bool owner = false;
};
enum class Close { Closes, NoSuchRoom, NotAllowed };
Close JudgeClose(const CloseFacts& facts);

// A temporary room closes when its last member leaves; a lasting one stays.
// A negative number is one the lobby could not tell: the room stays.
bool ClosesWhenLeft(bool temporary, int membersLeft);

// Letters, digits, '-' and '_', 1 to 24 of them.
bool ValidRoomName(QStringView name);
// Names match without regard to case.
QString RoomKey(QStringView name);

}  // namespace lobbyd::rooms
