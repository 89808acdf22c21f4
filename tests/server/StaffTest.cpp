/*
 * Sends staff commands to a running server and checks the replies, the effect on the target and
 * the level each command needs. StaffCommand is driven by a table: a row holds one command in two
 * forms, Route picks the form alice sends, and the expected outcome is the same for both. Two
 * further tests stand outside the table. One shows that a ban and a message of the day hold for
 * later logins, the other that a new level counts within an open session.
 */
#include "LobbyFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Each staff command arrives either as its own message or typed inside
// checkcommands (the client never knows its own level); the server checks
// the account's level either way.
struct Staff {
  const char* name;
  int aliceLevel;
  // Both forms have to ask for the same thing, though their fields may differ in order: SETACCESS
  // has the name before the level, while /setaccess 3 bob has the level first.
  QByteArray ownMessage;
  QByteArray typed;
  // These are compared one by one in order, so a reply of several lines, such as the ban list's
  // header and its entry, needs an element for each.
  QList<QByteArray> toAlice;
  bool bobEnded;  // bob gets an alert and loses his connection
  // Empty means that bob is told nothing. When bobEnded is set, this is the alert he gets before
  // his connection closes.
  QByteArray toBob;
};

// GoogleTest finds this overload through the namespace of Staff, so it has to stay beside the
// type. Without it, a failure would show the struct as raw bytes.
void PrintTo(const Staff& row, std::ostream* os) { *os << row.name; }

enum class Route { Own, Typed };

void PrintTo(Route r, std::ostream* os) { *os << (r == Route::Own ? "own message" : "typed"); }

// Combining 14 rows with 2 routes gives 28 tests.
class StaffCommand : public LobbyTest, public testing::WithParamInterface<std::tuple<Staff, Route>> {};

TEST_P(StaffCommand, ActsOnlyAtTheRightLevel) {
  const auto& [s, route] = GetParam();
  // Bob has level 1 in every row, so a kick by alice at level 1 fails on his level rather than on
  // the command's.
  twoPlayers(s.aliceLevel, 1);
  // One ban is in place beforehand, written straight to the store, so that the list has an entry
  // to show and its destruction has one to lift. The fixed UTC time appears word for word in the
  // expected BanList line.
  server().lobbyData().ban(u"mallory"_s, u"root"_s, QDateTime(QDate(2026, 12, 20), QTime(10, 30), Qt::UTC));
  alice->send(route == Route::Own ? s.ownMessage : wire({"checkcommands", s.typed}));
  for (const QByteArray& m : s.toAlice) EXPECT_EQ(alice->next(), m);
  if (s.bobEnded) {
    // The alert has to be read before the close is awaited, as it is the last thing bob is sent.
    EXPECT_EQ(bob->next(), s.toBob);
    EXPECT_TRUE(bob->waitClosed());
    // With bob gone, alice gets a whole list, because her session never asked for playerdelta.
    EXPECT_EQ(alice->next(), wire({"onlinelist", "1", "alice", "1"}));
  } else {
    if (!s.toBob.isEmpty()) {
      EXPECT_EQ(bob->next(), s.toBob);
    }
    // Both players have to hear the next chat line first. This shows that bob is still connected
    // after a refused command and that neither player got a message the row does not name.
    expectQuiet();
  }
}

// The answer expected before the grant in the last test; the KickByPlayer row spells out the same
// text.
const QByteArray kDenied = wire({"saymsg", "You do not have access to /kick.", "12"});

// Several rows come in pairs around a limit: /ban and /motd are refused at level 1 and work at 2,
// /destroybanlist and /setaccess are refused at 3 and work at 4. The Kick row writes the name as
// BOB, with a leading space in its own message, and still expects bob in the reply, so case and
// outer spaces must not matter. SetAccessBadLevel uses 9, which lies outside 0 to 4.
INSTANTIATE_TEST_SUITE_P(
    Table, StaffCommand,
    testing::Combine(
        testing::Values(Staff{"KickByPlayer",
                              0,
                              wire({"KICKPLAYER", "bob"}),
                              "/kick bob",
                              {wire({"saymsg", "You do not have access to /kick.", "12"})},
                              false,
                              {}},
                        Staff{"KickByPeer",
                              1,
                              wire({"KICKPLAYER", "bob"}),
                              "/kick bob",
                              {wire({"saymsg", "You cannot kick bob: their access level is not below yours.", "12"})},
                              false,
                              {}},
                        Staff{"Kick",
                              2,
                              wire({"KICKPLAYER", " BOB"}),
                              "/kick BOB",
                              {wire({"saymsg", "bob has been kicked.", "7"})},
                              true,
                              wire({"alertmsg", "You have been kicked from the lobby by alice."})},
                        Staff{"BanByMoniter",
                              1,
                              wire({"BANPLAYER", "bob"}),
                              "/ban bob",
                              {wire({"saymsg", "You do not have access to /ban.", "12"})},
                              false,
                              {}},
                        Staff{"Ban",
                              2,
                              wire({"BANPLAYER", "bob"}),
                              "/ban bob",
                              {wire({"saymsg", "bob has been banned.", "7"})},
                              true,
                              wire({"alertmsg", "You have been banned from the lobby by alice."})},
                        Staff{"BanList",
                              2,
                              wire({"BANLIST"}),
                              "/banlist",
                              {wire({"saymsg", "Ban list: 1 banned.", "7"}),
                               wire({"saymsg", "  mallory, banned by root on 2026-12-20 10:30 UTC", "7"})},
                              false,
                              {}},
                        Staff{"BanDestroyByDeveloper",
                              3,
                              wire({"BANDESTROY"}),
                              "/destroybanlist",
                              {wire({"saymsg", "You do not have access to /destroybanlist.", "12"})},
                              false,
                              {}},
                        Staff{"BanDestroy",
                              4,
                              wire({"BANDESTROY"}),
                              "/destroybanlist",
                              {wire({"saymsg", "The ban list has been destroyed: 1 bans lifted.", "7"})},
                              false,
                              {}},
                        Staff{"SetMotd",
                              2,
                              wire({"SETMOTD", "Tea at five"}),
                              "/motd Tea at five",
                              {wire({"saymsg", "The message of the day is now: Tea at five", "7"})},
                              false,
                              {}},
                        Staff{"SetMotdByMoniter",
                              1,
                              wire({"SETMOTD", "Tea"}),
                              "/motd Tea",
                              {wire({"saymsg", "You do not have access to /motd.", "12"})},
                              false,
                              {}},
                        Staff{"SetAccess",
                              4,
                              wire({"SETACCESS", "bob", "3"}),
                              "/setaccess 3 bob",
                              {wire({"saymsg", "bob now has access level 3.", "7"})},
                              false,
                              wire({"saymsg", "alice set your access level to 3.", "7"})},
                        Staff{"SetAccessBadLevel",
                              4,
                              wire({"SETACCESS", "bob", "9"}),
                              "/setaccess 9 bob",
                              {wire({"saymsg", "An access level is a number from 0 to 4.", "12"})},
                              false,
                              {}},
                        Staff{"SetAccessUnknown",
                              4,
                              wire({"SETACCESS", "zed", "1"}),
                              "/setaccess 1 zed",
                              {wire({"saymsg", "There is no player named zed.", "12"})},
                              false,
                              {}},
                        Staff{"SetAccessByProgrammer",
                              3,
                              wire({"SETACCESS", "bob", "0"}),
                              "/setaccess 0 bob",
                              {wire({"saymsg", "You do not have access to /setaccess.", "12"})},
                              false,
                              {}}),
        testing::Values(Route::Own, Route::Typed)),
    [](const testing::TestParamInfo<std::tuple<Staff, Route>>& p) {
      // GoogleTest needs a unique name of plain letters and digits for each case, so the route is
      // appended: KickOwn and KickTyped.
      return std::string(std::get<0>(p.param).name) + (std::get<1>(p.param) == Route::Own ? "Own" : "Typed");
    });

TEST_F(LobbyTest, StaffChangesLastAndAreLogged) {
  twoPlayers(4);
  // Both commands go out in one write, so the server also has to split them and carry them out in
  // order.
  alice->send(wire({"SETMOTD", "Tea at five"}) + wire({"BANPLAYER", "bob"}));
  // The ban drops bob, which sends alice a new list. Waiting for it skips the replies and makes
  // sure both commands are done before anyone logs in again.
  alice->nextWith("onlinelist");
  auto again = connect();
  again->send(loginBytes("bob", "bob", "pw"));
  // The password is right, so the ban alone turns bob away.
  EXPECT_EQ(again->next(), wire({"alertmsg", "This account is banned from Vintrel Lobby."}));
  // Carol was not connected when the message was set, so the news she gets has to come from what
  // the server kept. The comma makes sure her account exists before she connects.
  auto carol = (createAccount(u"carol"_s), connect());
  carol->send(loginBytes("carol", "carol", "pw"));
  EXPECT_EQ(carol->nextWith("news"), wire({"news", "Tea at five"}));
  // The filter matches part of a line, and a size of 1 rules out both a missing entry and a double
  // one.
  EXPECT_EQ(logLines.filter(u"setmotd by alice"_s).size(), 1);
  EXPECT_EQ(logLines.filter(u"ban bob by alice"_s).size(), 1);
}

TEST_F(LobbyTest, ALevelGrantedMeanwhileCountsAtOnce) {
  twoPlayers(0);
  alice->send(wire({"checkcommands", "/kick bob"}));
  EXPECT_EQ(alice->next(), kDenied);
  // Setting the level through the server changes the open session at once; a write through
  // accounts() would leave it as it was until the next refresh. Level 1 is enough here, unlike in
  // KickByPeer, where bob has level 1 himself.
  ASSERT_TRUE(server().setLevel(u"alice"_s, 1));
  alice->send(wire({"checkcommands", "/kick bob"}));
  EXPECT_EQ(alice->next(), wire({"saymsg", "bob has been kicked.", "7"}));
}

}  // namespace
