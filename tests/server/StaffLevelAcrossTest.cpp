#include "LevelChanges.h"
#include "ServersFixture.h"
#include "server/app/Grant.h"

using namespace Qt::StringLiterals;

namespace {

// Levels that reach a session over the bus or not at all.
class BusOnly : public ServersFixture {
 protected:
  void configure(lobbyd::ServerConfig& config, int) override { config.levelRefreshMs = kNoLevelRefresh; }
};

// Alice on one server, bob on the other (the second parameter says which
// alice is on): the new level reaches bob's session over the bus.
class LevelAcrossServers : public BusOnly, public testing::WithParamInterface<std::tuple<LevelChange, int>> {};

TEST_P(LevelAcrossServers, TakesEffectAtOnce) {
  const auto& [row, aliceOn] = GetParam();
  twoPlayers(aliceOn, 4, row.bobBefore);
  ExpectLevelTakesEffect(row, *alice, *bob);
  expectQuiet();
}

INSTANTIATE_TEST_SUITE_P(Table, LevelAcrossServers,
                         testing::Combine(testing::ValuesIn(kLevelChanges), testing::Values(0, 1)), [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) +
                                  (std::get<1>(p.param) == 0 ? "FromFirst" : "FromSecond");
                         });

using GrantWhileOnline = BusOnly;

// The command line is no server: it tells the servers over the bus.
TEST_F(GrantWhileOnline, ReachesTheSessionOnEveryServer) {
  twoPlayers(0, 0, 0);
  const auto levelOfBob = [this] { return server(1).lobby().findOnline(u"bob"_s)->level; };
  struct Step {
    int level;
    QByteArray toBob;
  };
  const Step steps[] = {{2, wire({"adminmsg", "[Admin] bob: x", "12"})},
                        {0, wire({"saymsg", "Only staff members can send that.", "12"})}};
  for (const Step& step : steps) {
    QString error;
    ASSERT_TRUE(lobbyd::GrantLevel(database().target(), u"bob"_s, step.level, lobbyd::Log(), &error))
        << error.toStdString();
    EXPECT_TRUE(pumpUntil([&] { return levelOfBob() == step.level; })) << "level " << step.level;
    bob->send(wire({"adminmsg", "x"}));
    EXPECT_EQ(bob->next(), step.toBob);
  }
  expectQuiet();  // alice, a player, heard no admin line
}

}  // namespace
