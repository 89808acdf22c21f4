#include "LobbyFixture.h"
#include "server/store/Backoff.h"
#include "server/store/StoreLink.h"

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

TEST(Backoff, DoublesFromHalfASecondToTenAndStartsOverAfterASuccess) {
  lobbyd::Backoff backoff(500, 10'000);
  std::vector<int> waits;
  for (int i = 0; i < 8; ++i) waits.push_back(backoff.next());
  EXPECT_EQ(waits, (std::vector<int>{500, 1000, 2000, 4000, 8000, 10'000, 10'000, 10'000}));
  backoff.reset();
  EXPECT_EQ(backoff.next(), 500);
}

// The database cannot be reached: the first statement that fails finds
// out, the link says so once, and comes back only when a try succeeds.
TEST(StoreLink, FindsTheLossAndComesBackWhenATrySucceeds) {
  QTemporaryDir dir;
  bool outage = false;
  lobbyd::Database db({}, [&outage] { return outage; });
  ASSERT_TRUE(db.open(dir.filePath(u"lobby.sqlite"_s), nullptr));
  lobbyd::StoreLink link(db);
  int lost = 0, restored = 0;
  QObject::connect(&link, &lobbyd::StoreLink::lost, [&lost] { ++lost; });
  QObject::connect(&link, &lobbyd::StoreLink::restored, [&restored] { ++restored; });
  outage = true;
  EXPECT_FALSE(db.run(u"SELECT COUNT(*) FROM accounts"_s).isActive());
  EXPECT_FALSE(db.run(u"SELECT COUNT(*) FROM games"_s).isActive());
  EXPECT_FALSE(link.up());
  EXPECT_EQ(lost, 1);
  link.tryNow();
  EXPECT_FALSE(link.up());
  outage = false;
  link.tryNow();
  EXPECT_TRUE(link.up());
  EXPECT_EQ(restored, 1);
  QSqlQuery& games = db.run(u"SELECT COUNT(*) AS n FROM games"_s);
  ASSERT_TRUE(games.next());
  EXPECT_EQ(lobbyd::Column(games, "n").toInt(), 4);
}

// The database goes while two players are online.
class StoreOutage : public LobbyTest {
 protected:
  void configure(lobbyd::ServerConfig& config) override {
    config.storeOutage = [outage = outage_] { return *outage; };
  }
  void setOutage(bool on) { *outage_ = on; }

 private:
  std::shared_ptr<bool> outage_ = std::make_shared<bool>(false);
};

struct Asked {
  const char* name;
  bool byAlice;  // else by a new connection
  QByteArray request;
  QByteArray answer;
};

class WhileTheStoreIsDown : public StoreOutage, public testing::WithParamInterface<Asked> {};

// Every request that needs the store says so instead of a wrong answer, and
// is answered again once the store is back.
TEST_P(WhileTheStoreIsDown, RequestsThatNeedItSaySo) {
  const Asked& row = GetParam();
  twoPlayers(2);
  setOutage(true);
  std::unique_ptr<TestClient> other = row.byAlice ? nullptr : connect();
  TestClient& asking = row.byAlice ? *alice : *other;
  asking.send(row.request);
  EXPECT_EQ(asking.next(), row.answer);
  // Players here still talk to each other.
  expectQuiet();
  setOutage(false);
  server().storeLink().tryNow();
  ASSERT_TRUE(server().storeUp());
  asking.send(row.request);
  EXPECT_NE(asking.next(), row.answer);
}

const QByteArray kCannotCheck = "The server cannot check this account now. Please try again later.";
const QByteArray kCannotCheckAccess = wire({"saymsg", "The server cannot check your access now.", "12"});

INSTANTIATE_TEST_SUITE_P(
    Table, WhileTheStoreIsDown,
    testing::Values(
        Asked{"Login", false, LobbyTest::loginBytesFor("alice", "pw"), wire({"alertmsg", kCannotCheck})},
        Asked{"CreateAccount", false, wire({"newfaccountied", "carl", "pw", "", "", "", "", "0", "12/24/26", ""}),
              wire({"plainmsg", kCannotCheck, "1"})},
        Asked{"DeleteAccount", false, wire({"delimaccounted", "bob", "pw"}), wire({"plainmsg", kCannotCheck, "2"})},
        Asked{"KickOwnMessage", true, wire({"KICKPLAYER", "bob"}), kCannotCheckAccess},
        Asked{"KickTyped", true, wire({"checkcommands", "/kick bob"}), kCannotCheckAccess},
        Asked{"BanTyped", true, wire({"checkcommands", "/ban bob"}), kCannotCheckAccess}),
    ParamName<Asked>);

// The staff level is the session's: a staff member's lines need nothing of
// the store, and reach the players here as any chat line does.
TEST_F(StoreOutage, StaffLinesNeedNoStore) {
  twoPlayers(2);
  setOutage(true);
  const QByteArray global = wire({"globalmsg", "[Global] alice: news", "10"});
  alice->send(wire({"globalmsg", "news"}));
  EXPECT_EQ(alice->next(), global);
  EXPECT_EQ(bob->next(), global);
  // Who is staff is known without the store too: alice hears her own line.
  alice->send(wire({"adminmsg", "psst"}));
  EXPECT_EQ(alice->nextWith("adminmsg"), wire({"adminmsg", "[Admin] alice: psst", "12"}));
}

// Levels the store cannot read are no levels of 0: every session keeps its own.
TEST_F(StoreOutage, ARefreshTheStoreCannotAnswerKeepsEveryLevel) {
  twoPlayers(2, 1);
  setOutage(true);
  server().refreshLevels();
  EXPECT_EQ(server().lobby().findOnline(u"alice"_s)->level, 2);
  EXPECT_EQ(server().lobby().findOnline(u"bob"_s)->level, 1);
}

}  // namespace
