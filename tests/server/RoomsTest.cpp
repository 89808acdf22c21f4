/*
 * Checks the room rules on one server, first through connected clients, then as bare judgements.
 * The fixture logs in three players who take rooms; the shared rows run against it, and further
 * tests look at gathered counts and at sessions that take rooms late or never. The last test hands
 * facts straight to the rule functions and needs no server.
 */
#include "RoomCases.h"

using namespace Qt::StringLiterals;

namespace {

using namespace room_cases;

// Room counts wait until a test sends them, so every other message can be
// checked in order.
class Rooms : public LobbyTest {
 protected:
  void configure(lobbyd::ServerConfig& config) override {
    config.roomLimits = {2, 2};
    config.roomCountDelayMs = 3'600'000;
  }
  void SetUp() override {
    LobbyTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    createAccount(u"alice"_s);
    createAccount(u"bob"_s);
    createAccount(u"carol"_s, u"pw"_s, 1);
    for (const char* name : {"alice", "bob", "carol"}) players[name] = logIn(QString::fromLatin1(name));
    room_cases::TakeRooms(players);
  }
  void expectNothingElse() { room_cases::RunCase(players, {}); }

  room_cases::Players players;
};

class RoomRules : public Rooms, public testing::WithParamInterface<room_cases::Case> {};

TEST_P(RoomRules, AnswerEachRequest) { room_cases::RunCase(players, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Table, RoomRules, testing::ValuesIn(room_cases::Cases()), ParamName<Case>);

// Counts gathered: a burst of joins and leaves gives one roomcount per room,
// with the number at the time it goes, to every session that took rooms.
TEST_F(Rooms, RoomCountsAreGatheredPerRoom) {
  players["alice"]->send(kJoin);
  EXPECT_EQ(players["alice"]->next(), kAliceIn);
  players["bob"]->send(kJoin);
  // Bob's second room, which the limit of two still allows.
  players["bob"]->send(wire({"JOINROOM", "newcomers"}));
  players["bob"]->send(wire({"LEAVEROOM", "newcomers"}));
  EXPECT_EQ(players["bob"]->next(), kBothIn);
  EXPECT_EQ(players["bob"]->next(), wire({"roomjoined", "newcomers", "1", "bob"}));
  EXPECT_EQ(players["bob"]->next(), wire({"roomleft", "newcomers", ""}));
  // Alice hears of bob in main but nothing of newcomers, where she is not: her next message is
  // already a count.
  EXPECT_EQ(players["alice"]->next(), kBobCame);
  server().sendRoomCountsNow();
  for (auto& [name, client] : players) {
    SCOPED_TRACE(name);
    EXPECT_EQ(client->next(), wire({"roomcount", "main", "2"}));
    EXPECT_EQ(client->next(), wire({"roomcount", "newcomers", "0"}));
  }
  expectNothingElse();
}

// A session that never took rooms sees nothing of them but the new room in
// its list; its room requests go unanswered.
TEST_F(Rooms, ASessionThatDidNotTakeRoomsSeesOnlyANewRoom) {
  createAccount(u"dora"_s);
  auto dora = logIn(u"dora"_s);
  for (auto& [name, client] : players) EXPECT_FALSE(client->nextWith("onlinelist").isEmpty());
  dora->send(kJoin);
  players["alice"]->send(kChess);
  // The trailing space of the text sent is gone, the two spaces inside it are kept.
  EXPECT_EQ(dora->nextWith("roomdata"), kChessListed);
  server().sendRoomCountsNow();
  // A line of her own as a marker: had the counts gone to her too, next() would return a roomcount
  // first.
  dora->send(wire({"saymsg", "still here"}));
  EXPECT_EQ(dora->next(), wire({"saymsg", "dora: still here", "15"}));
}

// Taken after the room list came, the feature brings each room's number.
TEST_F(Rooms, TakingRoomsLateBringsTheNumbers) {
  players["alice"]->send(kJoin);
  EXPECT_EQ(players["alice"]->next(), kAliceIn);
  createAccount(u"dora"_s);
  auto dora = logIn(u"dora"_s);
  dora->send(wire({"FEATURES", "rooms"}));
  // Changes are held back for an hour, so this number can only be the answer to FEATURES.
  EXPECT_EQ(dora->next(), wire({"roomcount", "main", "1"}));
}

TEST(RoomRulesTable, JoinMakeAndClose) {
  using namespace lobbyd::rooms;
  const Limits limits{3, 2};
  // Facts in order: the room exists, the player is in it, players inside, the room's own capacity,
  // rooms the player is in. Being in already wins over both limits. Otherwise the tighter limit
  // counts: 3 inside is full despite a capacity of 10, 1 inside is full at a capacity of 1, and a
  // capacity of 0 leaves only the lobby's limit.
  struct JoinRow {
    const char* name;
    JoinFacts facts;
    Join verdict;
  } joins[] = {
      {"NoRoom", {false, false, 0, 0, 0}, Join::NoSuchRoom},
      {"Room", {true, false, 0, 10, 0}, Join::Joins},
      {"AgainEvenWhenFull", {true, true, 3, 10, 2}, Join::AlreadyIn},
      {"FullByTheLobbysLimit", {true, false, 3, 10, 0}, Join::Full},
      {"FullByItsOwnCapacity", {true, false, 1, 1, 0}, Join::Full},
      {"NoCapacityOfItsOwn", {true, false, 2, 0, 0}, Join::Joins},
      {"TooManyRooms", {true, false, 0, 10, 2}, Join::TooManyRooms},
  };
  for (const JoinRow& row : joins) EXPECT_EQ(JudgeJoin(row.facts, limits), row.verdict) << row.name;
  // Facts in order: the name is valid, it is taken, the maker is staff, owns a room already, rooms
  // the maker is in. Staff with a room of their own and 2 joined still make one; either fact stops
  // a player.
  struct MakeRow {
    const char* name;
    MakeFacts facts;
    Make verdict;
  } makes[] = {
      {"BadName", {false, false, true, false, 0}, Make::BadName},
      {"Taken", {true, true, true, false, 0}, Make::Exists},
      {"Staff", {true, false, true, true, 2}, Make::MakesLasting},
      {"Player", {true, false, false, false, 1}, Make::MakesTemporary},
      {"SecondOwn", {true, false, false, true, 0}, Make::AlreadyOwnsOne},
      {"NoSeatLeft", {true, false, false, false, 2}, Make::TooManyRooms},
  };
  for (const MakeRow& row : makes) EXPECT_EQ(JudgeMake(row.facts, limits), row.verdict) << row.name;
  // A missing room is judged before the other two facts, either of which is enough to close.
  EXPECT_EQ(JudgeClose({false, true, true}), Close::NoSuchRoom);
  EXPECT_EQ(JudgeClose({true, false, false}), Close::NotAllowed);
  EXPECT_EQ(JudgeClose({true, false, true}), Close::Closes);
  EXPECT_EQ(JudgeClose({true, true, false}), Close::Closes);
  // Both are needed, the flag and a count of exactly 0; a test for "less than 1" would close a
  // room on -1.
  EXPECT_TRUE(ClosesWhenLeft(true, 0));
  EXPECT_FALSE(ClosesWhenLeft(true, 1));
  EXPECT_FALSE(ClosesWhenLeft(false, 0));
  EXPECT_FALSE(ClosesWhenLeft(true, -1));  // the lobby could not say
  // The longest name here has 24 characters and the refused one below 25, which pins the limit
  // from both sides.
  for (const char* good : {"a", "Main-2_x", "abcdefghijklmnopqrstuvwx"})
    EXPECT_TRUE(ValidRoomName(QString::fromLatin1(good))) << good;
  // Read as UTF-8, so that the two escaped bytes become one letter outside ASCII.
  for (const char* bad : {"", "two words", "abcdefghijklmnopqrstuvwxy", "caf\xc3\xa9", "a/b"})
    EXPECT_FALSE(ValidRoomName(QString::fromUtf8(bad))) << bad;
}

}  // namespace
