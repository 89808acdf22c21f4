// buddylist: the count, then each friend's name and 1 (online) or 0, sent
// after a login and after every change of the list or of a friend's state.
#include "LobbyFixture.h"

using namespace Qt::StringLiterals;

namespace {

TEST_F(LobbyTest, TheBuddyListFollowsTheListAndTheFriendsComingAndGoing) {
  twoPlayers(0);
  createAccount(u"carol"_s);
  alice->send(wire({"FRIENDSRCOOL", "BOB"}) + wire({"FRIENDSRCOOL", "carol"}));
  EXPECT_EQ(alice->nextWith("buddylist"), wire({"buddylist", "1", "bob", "1"}));
  EXPECT_EQ(alice->nextWith("buddylist"), wire({"buddylist", "2", "bob", "1", "carol", "0"}));

  auto carol = logIn(u"carol"_s);
  EXPECT_EQ(alice->nextWith("buddylist"), wire({"buddylist", "2", "bob", "1", "carol", "1"}));
  bob->close();
  EXPECT_EQ(alice->nextWith("buddylist"), wire({"buddylist", "2", "bob", "0", "carol", "1"}));

  const struct {
    QByteArray typed;
    QByteArray notice;
    QByteArray list;  // empty: none comes
  } rows[] = {
      {"/unbuddy Bob", wire({"saymsg", "bob is no longer on your buddy list.", "7"}),
       wire({"buddylist", "1", "carol", "1"})},
      {"/unbuddy bob", wire({"saymsg", "bob is not on your buddy list.", "12"}), {}},
      {"/unbuddy", wire({"saymsg", "Name a player to take off your buddy list.", "12"}), {}},
  };
  for (const auto& r : rows) {
    alice->send(wire({"checkcommands", r.typed}));
    EXPECT_EQ(alice->nextWith("saymsg"), r.notice) << r.typed.toStdString();
    if (!r.list.isEmpty()) {
      EXPECT_EQ(alice->next(), r.list) << r.typed.toStdString();
    }
  }
  // A friend's next login shows in the list the login sends.
  alice->close();
  ASSERT_TRUE(pumpUntil([this] { return server().lobby().onlineCount() == 1; }));
  auto again = connect();
  again->send(loginBytes("alice", "alice", "pw"));
  EXPECT_EQ(again->nextWith("buddylist"), wire({"buddylist", "1", "carol", "1"}));
}

}  // namespace
