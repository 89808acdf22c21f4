#pragma once

#include "LobbyFixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The room rules as a table, run on one server of either backend and on two
// servers sharing a database: alice, bob and carol (staff) took rooms; rooms
// hold two players and a player is in two rooms at most.
namespace room_cases {

using Players = std::map<std::string, std::unique_ptr<TestClient>>;

// Who sends what, then the next message each of the named players gets.
struct Step {
  const char* who;
  QByteArray send;  // empty: `who` leaves the lobby
  std::vector<std::pair<const char*, QByteArray>> expect;
};

struct Case {
  std::string name;
  std::vector<Step> steps;
};

// Messages the rows and other tests share.
inline const QByteArray kJoin = wire({"JOINROOM", "main"});
inline const QByteArray kAliceIn = wire({"roomjoined", "main", "1", "alice"});
inline const QByteArray kBothIn = wire({"roomjoined", "main", "2", "alice", "bob"});
inline const QByteArray kBobCame = wire({"roomplayerjoined", "main", "bob"});
inline const QByteArray kChess = wire({"MAKEROOM", "chess", "Chess  talk "});
inline const QByteArray kChessListed = wire({"roomdata", "chess", "", "Chess  talk", "Chat", "0", "3", "2", ""});

// Every row.
const std::vector<Case>& Cases();

// The next message besides player lists (a logout sends them).
QByteArray NextBesidesLists(TestClient& client);
// Runs the row; after each step and at the end, nobody has had anything
// else.
void RunCase(Players& players, const Case& row);
// Takes rooms for each, then reads whatever the logins sent, up to a line
// said after them all.
void TakeRooms(Players& players);

}  // namespace room_cases
