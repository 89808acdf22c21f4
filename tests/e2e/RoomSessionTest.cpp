#include "LobbySession.h"
#include "RawPlayer.h"
#include "ui/RoomTabs.h"

#include <QTabBar>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The real client and a second player join the room main and talk there;
// a third player, in the lobby but not in the room, hears nothing of it.
TEST_F(LobbySession, TwoPlayersTalkInARoomAndAThirdOutsideHearsNothing) {
  createAccount(u"ann"_s, u"pw ann"_s);
  logIn(u"ann"_s, u"pw ann"_s);
  ASSERT_TRUE(inLobbyAs(u"ann"_s)) << state();
  RawPlayer bob(server.port()), cat(server.port());
  for (auto [player, name] : {std::pair{&bob, u"bob"_s}, std::pair{&cat, u"cat"_s}}) {
    ASSERT_TRUE(player->createAccount(name, u"pw"_s));
    ASSERT_TRUE(player->logIn(name, u"pw"_s));
    player->send({u"FEATURES"_s, u"rooms"_s});
  }
  ASSERT_TRUE(waitUntil([&] { return lobby()->lstRooms->count() > 0; }, 10000)) << state();

  // Ann joins the first room of the list, as a double click does.
  emit lobby()->lstRooms->itemActivated(lobby()->lstRooms->item(0));
  ui::RoomTabs& tabs = *lobby()->roomTabs;
  ASSERT_TRUE(waitUntil([&] { return tabs.ShownRoom() == u"main"_s; }, 10000)) << state();
  EXPECT_EQ(tabs.Bar().tabText(1), u"Main Lobby"_s);
  bob.send({u"JOINROOM"_s, u"main"_s});
  EXPECT_EQ(bob.waitFor(u"roomjoined"), (QStringList{u"roomjoined"_s, u"main"_s, u"2"_s, u"ann"_s, u"bob"_s, u""_s}));
  EXPECT_TRUE(waitUntil([&] { return tabs.MembersOf(u"main"_s)->count() == 2; }, 10000));

  lobby()->txtMsg->setText(u"hello room"_s);
  lobby()->cmdSend->click();
  EXPECT_EQ(bob.waitFor(u"roommsg"), (QStringList{u"roommsg"_s, u"main"_s, u"ann: hello room"_s, u"15"_s, u""_s}));
  bob.send({u"ROOMSAY"_s, u"main"_s, u"hi ann"_s});
  EXPECT_TRUE(waitUntil([&] { return tabs.LogOf(u"main"_s)->toPlainText().contains(u"bob: hi ann"_s); }, 10000));
  EXPECT_FALSE(lobby()->txtChat->toPlainText().contains(u"hi ann"_s));

  // Everything cat was sent until its own line came back: no room line.
  cat.skipped.clear();
  cat.send({u"saymsg"_s, u"anyone?"_s});
  QStringList line;
  while (!(line = cat.waitFor(u"saymsg")).isEmpty() && !line.value(1).contains(u"anyone?"_s)) {
  }
  ASSERT_FALSE(line.isEmpty());
  EXPECT_FALSE(cat.skipped.contains(u"roommsg"_s, Qt::CaseInsensitive)) << cat.skipped.join(u' ').toStdString();
  EXPECT_FALSE(cat.skipped.contains(u"roomjoined"_s, Qt::CaseInsensitive));
}

}  // namespace
