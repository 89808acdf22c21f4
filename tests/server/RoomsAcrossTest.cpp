/*
 * Plays the shared room cases with the players split over two servers, so what one player does
 * must reach those on the other. SetUp makes the accounts, logs the three in and lets them take
 * rooms before a test plays its steps.
 */
#include "RoomCases.h"
#include "ServersFixture.h"

using namespace Qt::StringLiterals;

namespace {

using namespace room_cases;

// The same rules over two servers: alice and carol on the first, bob on the
// second.
class TwoServerRooms : public ServersFixture {
 protected:
  void configure(lobbyd::ServerConfig& config, int) override {
    config.roomLimits = {2, 2};
    // An hour: no count goes out by itself and lands between two expected messages.
    config.roomCountDelayMs = 3'600'000;
  }
  void SetUp() override {
    ServersFixture::SetUp();
    // A skip or failed ASSERT leaves only the base SetUp; going on would call server(0) with no
    // server started.
    if (IsSkipped() || HasFatalFailure()) return;
    createAccount(u"alice"_s, 0);
    createAccount(u"bob"_s, 0);
    createAccount(u"carol"_s, 1);
    players["alice"] = logIn(0, u"alice"_s);
    players["bob"] = logIn(1, u"bob"_s);
    players["carol"] = logIn(0, u"carol"_s);
    TakeRooms(players);
  }

  Players players;
};

class RoomsAcross : public TwoServerRooms, public testing::WithParamInterface<Case> {};

TEST_P(RoomsAcross, AnswerEachRequest) { RunCase(players, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Table, RoomsAcross, testing::ValuesIn(Cases()), ParamName<Case>);

// Each server tells its own sessions a room's number, lobby-wide.
TEST_F(TwoServerRooms, CountsReachBothServers) {
  RunCase(players,
          Case{"BothIn",
               {{"alice", kJoin, {{"alice", kAliceIn}}}, {"bob", kJoin, {{"alice", kBobCame}, {"bob", kBothIn}}}}});
  server(1).sendRoomCountsNow();
  server(0).sendRoomCountsNow();
  for (auto& [name, client] : players) EXPECT_EQ(NextBesidesLists(*client), wire({"roomcount", "main", "2"})) << name;
  RunCase(players, {});
}

}  // namespace
