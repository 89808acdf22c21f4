/*
 * Checks the player table and the local player's record through the shared modTypes state. Each
 * test creates a LogicProgram before it touches that state, sizes the table with Recreate, then
 * reads names back through modGameLogic or LoadPlayerProperties. Stored names have a fixed width,
 * filled up with blanks or cut, while lookups return them trimmed.
 */
#include "chat/modGameLogic.h"
#include "data/modTypes.h"
#include "support/LogicProgram.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

TEST(PlayerTable, TheLargestLimitAllocatesNothingAndEveryNameIsEmpty) {
  LogicProgram test;
  modTypes::PlayerTable& table = modTypes::state().Players;
  table.Recreate(std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(table.MaxPlayers(), 2147483647);
  EXPECT_EQ(table.FilledCount(), 0);
  for (const std::int32_t index : {std::numeric_limits<std::int32_t>::min(), -1, 0, 1, 1000, 2147483647})
    EXPECT_EQ(modGameLogic::PlayerName(index), u""_s) << index;
  // The lookups must not create entries either: reading an index inside the limit, such as 1000,
  // leaves the count at 0.
  EXPECT_EQ(table.FilledCount(), 0);
}

TEST(PlayerTable, NamesAreTrimmedAndOnlyIndicesInsideTheLimitCount) {
  LogicProgram test;
  modTypes::PlayerTable& table = modTypes::state().Players;
  table.Recreate(3);
  modTypes::PlayerInfo bob;
  bob.SetName(u"  bob"_s);
  EXPECT_EQ(bob.Name.size(), modTypes::kNameLength);
  EXPECT_TRUE(table.Set(3, bob));
  EXPECT_FALSE(table.Set(4, bob));
  EXPECT_FALSE(table.Set(0, bob));
  EXPECT_EQ(modGameLogic::PlayerName(3), u"bob"_s);
  EXPECT_EQ(modGameLogic::PlayerName(4), u""_s);

  modTypes::PlayerInfo longName;
  longName.SetName(u"abcdefghijklmnopqrstuvwxyz"_s);
  // The 26 letters are cut after the twentieth, t.
  EXPECT_EQ(longName.Name, u"abcdefghijklmnopqrst"_s);

  table.Recreate(3);  // a new maxinfo empties the table
  EXPECT_EQ(modGameLogic::PlayerName(3), u""_s);
}

TEST(LocalPlayer, LoadPlayerPropertiesTakesTheNameAtTheLocalIndex) {
  LogicProgram test;
  modTypes::State& types = modTypes::state();
  types.Players.Recreate(5);
  modTypes::PlayerInfo ann;
  ann.SetName(u"ann"_s);
  types.Players.Set(2, ann);
  types.LocalPlayer.Guild = u"  Knights "_s;
  types.LocalPlayerIndex = 2;
  modTypes::LoadPlayerProperties();
  // Three letters and 17 blanks make up the 20 characters of a stored name.
  EXPECT_EQ(types.LocalPlayer.Name, u"ann"_s + QString(17, u' '));
  EXPECT_EQ(modTypes::PlayerGuild(), u"Knights"_s);
  // The stored field is trimmed by now as well, not just the value PlayerGuild returns.
  EXPECT_EQ(types.LocalPlayer.Guild, u"Knights"_s);

  // At start-up nothing is known: a blank name, staff level 0.
  types.LocalPlayerIndex = 0;
  modTypes::LoadPlayerProperties();
  EXPECT_EQ(types.LocalPlayer.Name, QString(20, u' '));
  EXPECT_EQ(modTypes::PlayerAccess(), 0);
}
