#include "LobbyServerProcess.h"
#include "RawPlayer.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Two real server executables on one PostgreSQL database, beating fast so
// that a dead one is noticed in about a second.
class TwoLobbyServers : public testing::Test {
 protected:
  void SetUp() override {
    if (db_.skipReason()) GTEST_SKIP() << db_.skipReason()->toStdString();
    ASSERT_FALSE(db_.error()) << db_.error()->toStdString();
    for (auto& server : servers_) {
      server = std::make_unique<LobbyServerProcess>(db_.target(), QStringList{u"--heartbeat"_s, u"200"_s});
      ASSERT_TRUE(server->started()) << server->log().toStdString();
    }
  }

  LobbyServerProcess& server(int i) { return *servers_[i]; }

  // Alice (staff) on the first server, bob on the second, each seeing both.
  void twoPlayers() {
    alice = std::make_unique<RawPlayer>(server(0).port());
    bob = std::make_unique<RawPlayer>(server(1).port());
    ASSERT_TRUE(alice->createAccount(u"alice"_s, u"pw"_s));
    ASSERT_TRUE(bob->createAccount(u"bob"_s, u"pw"_s));
    ASSERT_TRUE(server(0).grant(u"alice"_s, 2));
    ASSERT_TRUE(alice->logIn(u"alice"_s, u"pw"_s));
    ASSERT_TRUE(bob->logIn(u"bob"_s, u"pw"_s));
    ASSERT_TRUE(receives(*alice, {u"onlinelist"_s, u"2"_s, u"alice"_s, u"1"_s, u"bob"_s, u"2"_s}));
  }

  // Skips messages until one that begins with these fields.
  static bool receives(RawPlayer& player, const QStringList& fields, int timeoutMs = 10000) {
    for (QStringList got = player.waitFor(fields[0], timeoutMs); !got.isEmpty();
         got = player.waitFor(fields[0], timeoutMs)) {
      if (got.mid(0, fields.size()) == fields) return true;
    }
    return false;
  }

  std::unique_ptr<RawPlayer> alice;
  std::unique_ptr<RawPlayer> bob;

 private:
  TestDatabase db_{TestDatabase::Needs::Postgres};
  std::unique_ptr<LobbyServerProcess> servers_[2];
};

TEST_F(TwoLobbyServers, ChatWhispersAndKicksCrossBetweenThem) {
  twoPlayers();
  alice->send({u"saymsg"_s, u"hello bob"_s});
  EXPECT_TRUE(receives(*bob, {u"saymsg"_s, u"alice: hello bob"_s, u"15"_s}));
  bob->send({u"saymsg"_s, u"hello alice"_s});
  EXPECT_TRUE(receives(*alice, {u"saymsg"_s, u"bob: hello alice"_s, u"15"_s}));
  bob->send({u"playermsg"_s, u"alice"_s, u"psst"_s});
  EXPECT_TRUE(receives(*alice, {u"playermsg"_s, u"bob whispers: psst"_s, u"14"_s}));
  EXPECT_TRUE(receives(*bob, {u"playermsg"_s, u"You whisper to alice: psst"_s, u"14"_s}));
  alice->send({u"KICKPLAYER"_s, u"bob"_s});
  EXPECT_TRUE(receives(*bob, {u"alertmsg"_s, u"You have been kicked from the lobby by alice."_s}));
  EXPECT_TRUE(receives(*alice, {u"onlinelist"_s, u"1"_s, u"alice"_s, u"1"_s}));
}

// kill -9: the server says goodbye to nobody; the other stops counting its
// players once it has missed four beats, and they may log in again there.
TEST_F(TwoLobbyServers, AKilledServersPlayersLeaveTheOtherOnesList) {
  twoPlayers();
  server(1).kill();
  EXPECT_TRUE(receives(*alice, {u"onlinelist"_s, u"1"_s, u"alice"_s, u"1"_s}, 30000)) << server(0).log().toStdString();
  RawPlayer again(server(0).port());
  EXPECT_TRUE(again.logIn(u"bob"_s, u"pw"_s));
}

}  // namespace
