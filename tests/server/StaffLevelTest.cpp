#include "LevelChanges.h"

using namespace Qt::StringLiterals;

namespace {

class LevelOnOneServer : public LobbyTest, public testing::WithParamInterface<LevelChange> {
 protected:
  void configure(lobbyd::ServerConfig& config) override { config.levelRefreshMs = kNoLevelRefresh; }
};

TEST_P(LevelOnOneServer, TakesEffectAtOnce) {
  twoPlayers(4, GetParam().bobBefore);
  ExpectLevelTakesEffect(GetParam(), *alice, *bob);
  expectQuiet();  // bob heard no admin line he may no longer hear
}

// Written past every server (the command line's grant to a lone server,
// or a change whose notice was lost): the session keeps its level until
// the levels are read again, then has the new one.
TEST_P(LevelOnOneServer, WrittenPastTheServerCountsFromTheNextRefresh) {
  const LevelChange& row = GetParam();
  twoPlayers(4, row.bobBefore);
  lobbyd::Session* session = server().lobby().findOnline(u"bob"_s);
  ASSERT_TRUE(session);
  ASSERT_TRUE(server().accounts().setLevel(u"bob"_s, row.bobAfter));
  EXPECT_EQ(session->level, row.bobBefore);
  server().refreshLevels();
  EXPECT_EQ(session->level, row.bobAfter);
  ExpectBobHasTheNewLevel(row, *alice, *bob);
  expectQuiet();
}

INSTANTIATE_TEST_SUITE_P(Table, LevelOnOneServer, testing::ValuesIn(kLevelChanges), ParamName<LevelChange>);

// Counts the statements the server runs: the store's outage switch is
// asked once for each.
class CountedStatements : public LobbyTest {
 protected:
  void configure(lobbyd::ServerConfig& config) override {
    config.levelRefreshMs = kNoLevelRefresh;
    // Keeping the lines everyone sees writes them; these count the checks.
    config.historyDays = 0;
    config.storeOutage = [count = statements] {
      ++*count;
      return false;
    };
  }
  std::shared_ptr<int> statements = std::make_shared<int>(0);
};

TEST_F(CountedStatements, StaffChecksAskNoStoreWhateverTheLinesAre) {
  // The bus of a PostgreSQL lobby runs statements of its own per batch.
  if (postgres()) GTEST_SKIP() << "the bus's notifications are statements too";
  twoPlayers(1, 1);
  auto carol = (createAccount(u"carol"_s), logIn(u"carol"_s));
  alice->nextWith("onlinelist");
  bob->nextWith("onlinelist");
  const int before = *statements;
  struct Line {
    QByteArray sent;
    QByteArray heard;
  };
  const Line lines[] = {
      {wire({"adminmsg", "a"}), wire({"adminmsg", "[Admin] alice: a", "12"})},
      {wire({"globalmsg", "g"}), wire({"globalmsg", "[Global] alice: g", "10"})},
      {wire({"saymsg", "\"s"}), wire({"globalmsg", "[Global] alice: s", "10"})},
      {wire({"saymsg", "=t"}), wire({"adminmsg", "[Admin] alice: t", "12"})},
  };
  for (const Line& line : lines) {
    for (int i = 0; i < 2; ++i) {  // eight lines in all: within the flood limit
      alice->send(line.sent);
      EXPECT_EQ(alice->next(), line.heard);
      EXPECT_EQ(bob->next(), line.heard);
    }
  }
  EXPECT_EQ(*statements, before);
}

}  // namespace
