#include "ServersFixture.h"

using namespace Qt::StringLiterals;

namespace {

const QByteArray kLost = wire({"alertmsg", "The connection to the lobby was lost. Please log in again."});
const QByteArray kCannotCheck = wire({"alertmsg", "The server cannot check this account now. Please try again later."});
const QByteArray kNotDelivered =
    wire({"saymsg", "Not delivered: the lobby is having trouble. Please try again.", "12"});

// Beats of a second: the real beats between the test's own steps stay far
// from the four after which the others take a server for dead.
class SlowBeats : public ServersFixture {
  void configure(lobbyd::ServerConfig& config, int) override { config.heartbeatMs = 1000; }
};

struct Outage {
  const char* name;
  int ms;  // on server 0's clock, beating every half beat meanwhile
  bool sessionsEnd;
};

class OutOfTouch : public SlowBeats, public testing::WithParamInterface<Outage> {};

// A server that cannot write its beat ends its sessions half a beat before
// the others may take it for dead, takes no logins meanwhile, and comes
// back without a restart: the account is never online on two servers.
TEST_P(OutOfTouch, EndsItsSessionsBeforeTheOthersMayLetThemIn) {
  const Outage& row = GetParam();
  twoPlayers(0, 0, 0);
  setOutage(0, true);
  for (int t = 0; t < row.ms; t += 500) {
    clock(0).advance(500);
    cluster(0).beat();
  }
  EXPECT_FALSE(server(0).acceptingLogins());
  auto refused = std::make_unique<TestClient>(server(0).port());
  refused->send(LobbyTest::loginBytesFor("carl", "pw"));
  EXPECT_EQ(refused->next(), kCannotCheck);
  if (row.sessionsEnd) {
    EXPECT_EQ(alice->nextWith("alertmsg"), kLost);
    EXPECT_TRUE(alice->waitClosed());
  }

  setOutage(0, false);
  server(0).storeLink().tryNow();
  ASSERT_TRUE(server(0).acceptingLogins());
  if (!row.sessionsEnd) return expectQuiet();
  EXPECT_EQ(server(0).lobby().onlineCount(), 0);
  alice = logIn(1, u"alice"_s);
  EXPECT_EQ(server(1).lobby().onlineCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Table, OutOfTouch,
                         testing::Values(Outage{"ThreeBeats", 3000, false}, Outage{"ThreeAndAHalfBeats", 3500, true},
                                         Outage{"TenBeats", 10'000, true}),
                         ParamName<Outage>);

// Server 0 beats every 5 s, server 1 every second: server 1 judges server 0
// by server 0's own setting.
class MixedBeats : public ServersFixture {
  void configure(lobbyd::ServerConfig& config, int i) override { config.heartbeatMs = i == 0 ? 5000 : 1000; }
};

struct Silence {
  const char* name;
  int ms;
  bool dead;
};

class JudgedByOwnBeat : public MixedBeats, public testing::WithParamInterface<Silence> {};

TEST_P(JudgedByOwnBeat, ASlowBeaterIsNotTakenForDeadEarly) {
  const Silence& row = GetParam();
  twoPlayers(0, 0, 0);
  sql(u"UPDATE lobby_servers SET beat_ms = {now_ms} - ? WHERE id = ?"_s, {row.ms, cluster(0).id()});
  cluster(1).beat();
  if (!row.dead) {
    EXPECT_EQ(cluster(1).players().size(), 2);
    return expectQuiet();
  }
  EXPECT_EQ(bob->nextWith("onlinelist"), wire({"onlinelist", "1", "bob", "2"}));
}

INSTANTIATE_TEST_SUITE_P(Table, JudgedByOwnBeat,
                         testing::Values(Silence{"FourAndAHalfSeconds", 4500, false},
                                         Silence{"OverFourOfItsBeats", 20'500, true}),
                         ParamName<Silence>);

class ThreeServers : public ServersFixture {
  int serverCount() const override { return 3; }
  void configure(lobbyd::ServerConfig& config, int) override { config.heartbeatMs = 5000; }

 protected:
  // Alice on server 0, bob on 1, carl on 2; all past the lists.
  void threePlayers() {
    for (const QString& name : {u"alice"_s, u"bob"_s, u"carl"_s}) createAccount(name, 0);
    alice = logIn(0, u"alice"_s);
    bob = logIn(1, u"bob"_s);
    carl = logIn(2, u"carl"_s);
    const QByteArray all = wire({"onlinelist", "3", "alice", "1", "bob", "2", "carl", "3"});
    // Bob's and carl's logins may reach alice's server in one burst of
    // list changes or in two, so her list may pass through "alice, bob".
    const QByteArray first = alice->nextWith("onlinelist");
    if (first != all) {
      ASSERT_EQ(first, wire({"onlinelist", "2", "alice", "1", "bob", "2"}));
      ASSERT_EQ(alice->nextWith("onlinelist"), all);
    }
    ASSERT_EQ(bob->nextWith("onlinelist"), all);
  }

  std::unique_ptr<TestClient> carl;
};

// Only server 1 sweeps; carl's server hears of it from the bus.
TEST_F(ThreeServers, EverySurvivorDropsADeadServersPlayers) {
  threePlayers();
  sql(u"UPDATE lobby_servers SET beat_ms = 0 WHERE id = ?"_s, {cluster(0).id()});
  cluster(1).beat();
  const QByteArray rest = wire({"onlinelist", "2", "bob", "2", "carl", "3"});
  EXPECT_EQ(bob->nextWith("onlinelist"), rest);
  EXPECT_EQ(carl->nextWith("onlinelist"), rest);
  carl->send(wire({"WHOSONLINE"}));
  EXPECT_EQ(carl->nextWith("saymsg"), wire({"saymsg", "Players online (2): bob, carl", "7"}));
  carl->send(wire({"playermsg", "alice", "still there?"}));
  EXPECT_EQ(carl->nextWith("saymsg"), wire({"saymsg", "alice is not online.", "12"}));
}

// Rows gone without a word (a notification lost): the next beat reads the
// list afresh, and the one after tells the players, no message having come.
TEST_F(ThreeServers, ABeatFindsWhatNoMessageSaid) {
  threePlayers();
  sql(u"DELETE FROM online WHERE name_key = 'alice'"_s);
  cluster(2).beat();
  carl->send(wire({"WHOSONLINE"}));
  EXPECT_EQ(carl->next(), wire({"saymsg", "Players online (2): bob, carl", "7"}));
  cluster(2).beat();
  EXPECT_EQ(carl->next(), wire({"onlinelist", "2", "bob", "2", "carl", "3"}));
}

// While server 0's database is gone its players still chat among
// themselves; what should have crossed tells its sender, and nothing
// pretends a whisper went. Once it is back, chat crosses again.
TEST_F(SlowBeats, WhatCannotCrossTellsItsSender) {
  twoPlayers(0, 0, 0);
  createAccount(u"carl"_s, 0);
  auto carl = logIn(0, u"carl"_s);
  ASSERT_FALSE(bob->nextWith("onlinelist").isEmpty());
  setOutage(0, true);
  alice->send(wire({"saymsg", "hello"}));
  const QByteArray hello = wire({"saymsg", "alice: hello", "15"});
  EXPECT_EQ(carl->nextWith("saymsg"), hello);
  EXPECT_EQ(alice->nextWith("saymsg"), hello);
  EXPECT_EQ(alice->next(), kNotDelivered);
  alice->send(wire({"playermsg", "bob", "psst"}));
  EXPECT_EQ(alice->next(), kNotDelivered);
  EXPECT_EQ(server(0).metrics().linesUndelivered, 2u);
  EXPECT_FALSE(server(0).metrics().storeUp);
  EXPECT_EQ(server(1).metrics().linesUndelivered, 0u);

  setOutage(0, false);
  server(0).storeLink().tryNow();
  ASSERT_TRUE(server(0).storeUp());
  EXPECT_TRUE(server(0).metrics().storeUp);
  expectQuiet();
  EXPECT_EQ(carl->nextWith("saymsg"), wire({"saymsg", "alice: sync", "15"}));
}

}  // namespace
