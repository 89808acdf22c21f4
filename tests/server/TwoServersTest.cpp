#include "ServersFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Two servers on one PostgreSQL database, alice on one and bob on the other
// (which one is which is the second parameter).
using TwoServers = ServersFixture;

struct Crossing {
  const char* name;
  int aliceLevel;
  int bobLevel;
  QByteArray sent;     // by alice
  QByteArray toAlice;  // empty: nothing
  QByteArray toBob;    // empty: nothing
  bool bobStays = true;
};

void PrintTo(const Crossing& row, std::ostream* os) { *os << row.name; }

// Too long for one notification: it goes by a stored row.
const QByteArray kLong(10'000, 'x');
const QByteArray kLongLine = "alice: " + kLong;

class Crosses : public TwoServers, public testing::WithParamInterface<std::tuple<Crossing, int>> {};

TEST_P(Crosses, ToTheOtherServer) {
  const auto& [r, aliceOn] = GetParam();
  twoPlayers(aliceOn, r.aliceLevel, r.bobLevel);
  alice->send(r.sent);
  if (!r.toAlice.isEmpty()) {
    EXPECT_EQ(alice->next(), r.toAlice);
  }
  if (!r.toBob.isEmpty()) {
    EXPECT_EQ(bob->next(), r.toBob);
  }
  if (r.bobStays) return expectQuiet();
  EXPECT_TRUE(bob->waitClosed());
  // Alice's list no longer has bob, and bob may not come back if banned.
  EXPECT_EQ(alice->nextWith("onlinelist"), wire({"onlinelist", "1", "alice", "1"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Crosses,
    testing::Combine(
        testing::Values(
            Crossing{"Say", 0, 0, wire({"saymsg", "hello"}), wire({"saymsg", "alice: hello", "15"}),
                     wire({"saymsg", "alice: hello", "15"})},
            Crossing{"LongSay", 0, 0, wire({"saymsg", kLong}), wire({"saymsg", kLongLine, "15"}),
                     wire({"saymsg", kLongLine, "15"})},
            Crossing{"Broadcast", 0, 0, wire({"broadcastmsg", "hi all"}),
                     wire({"broadcastmsg", "alice broadcasts: hi all", "11"}),
                     wire({"broadcastmsg", "alice broadcasts: hi all", "11"})},
            Crossing{"Emote", 0, 0, wire({"emotemsg", "waves"}), wire({"saymsg", "* alice waves", "13"}),
                     wire({"saymsg", "* alice waves", "13"})},
            Crossing{"Private", 0, 0, wire({"playermsg", "BOB", "psst"}),
                     wire({"playermsg", "You whisper to bob: psst", "14"}),
                     wire({"playermsg", "alice whispers: psst", "14"})},
            Crossing{"Global", 1, 0, wire({"globalmsg", "news"}), wire({"globalmsg", "[Global] alice: news", "10"}),
                     wire({"globalmsg", "[Global] alice: news", "10"})},
            Crossing{"AdminToStaff", 1, 1, wire({"adminmsg", "psst"}), wire({"adminmsg", "[Admin] alice: psst", "12"}),
                     wire({"adminmsg", "[Admin] alice: psst", "12"})},
            Crossing{"AdminNotToPlayers",
                     1,
                     0,
                     wire({"adminmsg", "psst"}),
                     wire({"adminmsg", "[Admin] alice: psst", "12"}),
                     {}},
            Crossing{"Away", 0, 0, wire({"checkcommands", "/away lunch"}), wire({"playeraway", "alice ", "lunch"}),
                     wire({"playeraway", "alice ", "lunch"})},
            Crossing{"Kick", 2, 0, wire({"KICKPLAYER", "bob"}), wire({"saymsg", "bob has been kicked.", "7"}),
                     wire({"alertmsg", "You have been kicked from the lobby by alice."}), false},
            Crossing{"Ban", 2, 0, wire({"BANPLAYER", "bob"}), wire({"saymsg", "bob has been banned.", "7"}),
                     wire({"alertmsg", "You have been banned from the lobby by alice."}), false}),
        testing::Values(0, 1)),
    [](const auto& p) {
      return std::string(std::get<0>(p.param).name) + (std::get<1>(p.param) == 0 ? "FromFirst" : "FromSecond");
    });

// Equal lines sent together are notified together: each still arrives.
TEST_F(TwoServers, TheSameLineTwiceArrivesTwice) {
  twoPlayers(0, 0, 0);
  alice->send(wire({"saymsg", "hi"}) + wire({"saymsg", "hi"}));
  const QByteArray line = wire({"saymsg", "alice: hi", "15"});
  for (TestClient* c : {alice.get(), bob.get(), alice.get(), bob.get()}) EXPECT_EQ(c->next(), line);
  expectQuiet();
}

// A friend's coming and going on the other server shows in the buddy list.
TEST_F(TwoServers, BuddyListsFollowFriendsOnTheOtherServer) {
  createAccount(u"alice"_s, 0);
  createAccount(u"bob"_s, 0);
  ASSERT_EQ(server(1).accounts().addBuddy(u"bob"_s, u"alice"_s), lobbyd::Accounts::BuddyAdded::Yes);
  bob = logIn(1, u"bob"_s);
  alice = logIn(0, u"alice"_s);
  EXPECT_EQ(bob->nextWith("buddylist"), wire({"buddylist", "1", "alice", "1"}));
  alice->close();
  EXPECT_EQ(bob->nextWith("buddylist"), wire({"buddylist", "1", "alice", "0"}));
}

TEST_F(TwoServers, ASecondLoginIsRefusedOnEitherServer) {
  createAccount(u"alice"_s, 0);
  alice = logIn(0, u"alice"_s);
  auto again = std::make_unique<TestClient>(server(1).port());
  again->send(LobbyTest::loginBytesFor("alice", "pw"));
  EXPECT_EQ(again->nextWith("alertmsg"), wire({"alertmsg", "This account is already logged in."}));
  EXPECT_EQ(server(1).lobby().onlineCount(), 0);
}

// Who is online, the player count and a player's state come from the whole
// lobby, whichever server is asked.
TEST_F(TwoServers, EveryListIsTheWholeLobbys) {
  twoPlayers(0, 0, 0);
  bob->send(wire({"checkcommands", "/away tea"}));
  EXPECT_EQ(alice->nextWith("playeraway"), wire({"playeraway", "bob ", "tea"}));
  alice->send(wire({"WHOSONLINE"}));
  EXPECT_EQ(alice->next(), wire({"saymsg", "Players online (2): alice, bob (away)", "7"}));
  alice->send(wire({"ONLINELIST"}));
  EXPECT_EQ(alice->next(), wire({"onlinelist", "2", "alice", "1", "bob", "2"}));
  alice->send(wire({"playerinforequest", " bob"}));
  EXPECT_TRUE(alice->next().contains(", away (tea); rank Player"));
}

class FloodingServers : public TwoServers {
  void configure(lobbyd::ServerConfig& config, int) override { config.chatFlood = {3, 3600 * 1000}; }
};

// What the sender's server drops never reaches the bus: after alice's three
// lines the next thing bob hears is carl, who spoke after her on her server.
TEST_F(FloodingServers, OnlyWhatPassedTheSendersLimitCrosses) {
  twoPlayers(0, 0, 0);
  createAccount(u"carl"_s, 0);
  auto carl = logIn(0, u"carl"_s);
  QByteArray burst;
  for (int i = 0; i < 6; ++i) burst += wire({"saymsg", QByteArray::number(i)});
  alice->send(burst);
  for (const char* n : {"0", "1", "2"}) {
    const QByteArray line = QByteArray("alice: ") + n;
    EXPECT_EQ(bob->nextWith("saymsg"), wire({"saymsg", line, "15"}));
  }
  carl->send(wire({"saymsg", "after"}));
  EXPECT_EQ(bob->nextWith("saymsg"), wire({"saymsg", "carl: after", "15"}));
}

// The first server misses its beats (its row says so): the second lets its
// players go, and the first, when it beats again, finds them gone and ends
// their sessions instead of keeping players nobody else sees.
TEST_F(TwoServers, AServerTakenForDeadLetsItsPlayersGo) {
  twoPlayers(0, 0, 0);
  {
    lobbyd::Database other;
    ASSERT_TRUE(other.open(database().target(), nullptr));
    ASSERT_EQ(other.run(u"UPDATE lobby_servers SET beat_ms = 0 WHERE id = ?"_s, {cluster(0).id()}).numRowsAffected(),
              1);
  }
  cluster(1).beat();
  cluster(0).beat();
  EXPECT_EQ(bob->nextWith("onlinelist"), wire({"onlinelist", "1", "bob", "2"}));
  EXPECT_EQ(alice->nextWith("alertmsg"),
            wire({"alertmsg", "The connection to the lobby was lost. Please log in again."}));
  EXPECT_EQ(logLines.filter(u"1 players of a server that stopped beating left the lobby"_s).size(), 1);
  EXPECT_EQ(logLines.filter(u"alice was dropped from the lobby while this server was out of touch"_s).size(), 1);
}

// Indices freed on either server, by a logout or by a server taken for
// dead, go to the next arrivals on either, the lowest first.
TEST_F(TwoServers, FreedIndicesGoToTheNextArrivalsLowestFirst) {
  std::vector<std::unique_ptr<TestClient>> in;
  for (int i = 1; i <= 5; ++i) {
    const QString name = u"p%1"_s.arg(i);
    createAccount(name, 0);
    in.push_back(logIn(i % 2, name));
  }
  const auto waitForList = [&](const QByteArray& wanted) {
    QByteArray list;
    for (int i = 0; i < 10 && list != wanted; ++i) list = in[0]->nextWith("onlinelist");
    return list;
  };
  in[3]->close();
  in[1]->close();
  ASSERT_EQ(waitForList(wire({"onlinelist", "3", "p1", "1", "p3", "3", "p5", "5"})),
            wire({"onlinelist", "3", "p1", "1", "p3", "3", "p5", "5"}));
  for (const auto& [name, on] : {std::pair{u"q1"_s, 1}, {u"q2"_s, 0}, {u"q3"_s, 1}}) {
    createAccount(name, 0);
    in.push_back(logIn(on, name));
  }
  const QByteArray refilled =
      wire({"onlinelist", "6", "p1", "1", "q1", "2", "p3", "3", "q2", "4", "p5", "5", "q3", "6"});
  ASSERT_EQ(waitForList(refilled), refilled);
  // The first server, which holds q2 alone now, stops beating.
  sql(u"UPDATE lobby_servers SET beat_ms = 0 WHERE id = ?"_s, {cluster(0).id()});
  cluster(1).beat();
  createAccount(u"r"_s, 0);
  in.push_back(logIn(1, u"r"_s));
  const QByteArray afterSweep =
      wire({"onlinelist", "6", "p1", "1", "q1", "2", "p3", "3", "r", "4", "p5", "5", "q3", "6"});
  EXPECT_EQ(waitForList(afterSweep), afterSweep);
}

// Alice takes the differences on the first server; bob and carl come and go
// on the second, and she hears of each one alone.
TEST_F(TwoServers, JoinsAndLeavesCrossAsDifferences) {
  createAccount(u"alice"_s, 0);
  createAccount(u"bob"_s, 0);
  createAccount(u"carl"_s, 0);
  alice = logIn(0, u"alice"_s);
  alice->send(wire({"FEATURES", "playerdelta"}));
  bob = logIn(1, u"bob"_s);
  EXPECT_EQ(alice->next(), wire({"playerjoined", "bob", "2"}));
  auto carl = logIn(1, u"carl"_s);
  EXPECT_EQ(alice->next(), wire({"playerjoined", "carl", "3"}));
  bob->close();
  EXPECT_EQ(alice->next(), wire({"playerleft", "bob"}));
  // Nothing else came: her next message answers her own line.
  alice->send(wire({"saymsg", "sync"}));
  EXPECT_EQ(alice->next(), wire({"saymsg", "alice: sync", "15"}));
}

}  // namespace
