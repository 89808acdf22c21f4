#pragma once

#include "LobbyFixture.h"

#include <ostream>

// Alice (level 4) sets bob's staff level; what bob may do and hear follows
// at once, wherever his session is.
struct LevelChange {
  const char* name;
  int bobBefore;
  int bobAfter;
};

inline void PrintTo(const LevelChange& row, std::ostream* os) { *os << row.name; }

inline const LevelChange kLevelChanges[] = {
    {"Granted", 0, 1},
    {"Raised", 1, 3},
    {"LoweredToPlayer", 2, 0},
    {"LoweredStillStaff", 3, 1},
};

// Bob's admin line and alice's: an admin line reaches only staff, and only
// staff may send one.
inline void ExpectBobHasTheNewLevel(const LevelChange& row, TestClient& alice, TestClient& bob) {
  const bool staff = row.bobAfter >= 1;
  bob.send(wire({"adminmsg", "mine"}));
  if (staff) {
    const QByteArray line = wire({"adminmsg", "[Admin] bob: mine", "12"});
    EXPECT_EQ(bob.next(), line);
    EXPECT_EQ(alice.next(), line);
  } else {
    EXPECT_EQ(bob.next(), wire({"saymsg", "Only staff members can send that.", "12"}));
  }
  alice.send(wire({"adminmsg", "psst"}));
  const QByteArray psst = wire({"adminmsg", "[Admin] alice: psst", "12"});
  EXPECT_EQ(alice.next(), psst);
  if (staff) {
    EXPECT_EQ(bob.next(), psst);
  }
}

// Alice sets the level; both hear of it, and it counts from then on.
inline void ExpectLevelTakesEffect(const LevelChange& row, TestClient& alice, TestClient& bob) {
  const QByteArray level = QByteArray::number(row.bobAfter);
  alice.send(wire({"SETACCESS", "bob", level}));
  const QByteArray told = "bob now has access level " + level + '.';
  const QByteArray heard = "alice set your access level to " + level + '.';
  EXPECT_EQ(alice.next(), wire({"saymsg", told, "7"}));
  EXPECT_EQ(bob.next(), wire({"saymsg", heard, "7"}));
  ExpectBobHasTheNewLevel(row, alice, bob);
}

// Only what the test itself asks for reads the levels again.
inline constexpr int kNoLevelRefresh = 3'600'000;
