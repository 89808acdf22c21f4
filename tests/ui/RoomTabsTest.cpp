// Rooms in the lobby window against a scripted server: the tab row, each
// room's log and member list, what the input sends, and rooms joined again.
#include "chatview/ChatAnnouncer.h"
#include "chatview/ChatLogView.h"
#include "platform/Platform.h"
#include "ui/ChatLog.h"
#include "ui/MemoryLobby.h"
#include "ui/RoomTabs.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RoomTabsTest : public MemoryLobbyTest {
 protected:
  void logIn(const char* offered = "playerdelta rooms") {
    receive(Message({"roomdata", "main", "", "Main Lobby", "Chat", "0", "0", "100", ""}) +
            Message({"roomdata", "chess", "", "Chess talk", "Chat", "0", "1", "200", ""}));
    receive(Message({"loginok", "1", "ann", "0", "", "0", offered}));
    takeSent();
    receive(Message({"news", "Hello."}));
  }
  // Ann joins the room list's first entry, main, with bob in it.
  void joinMain() {
    lobby().lstRooms->setCurrentRow(0);
    emit lobby().lstRooms->itemActivated(lobby().lstRooms->item(0));
    ASSERT_EQ(takeSent(), Message({"JOINROOM", "main"}));
    receive(Message({"roomjoined", "main", "2", "ann", "bob"}));
  }
  void send(const QString& line) {
    lobby().txtMsg->setText(line);
    lobby().cmdSend->click();
  }
  ui::RoomTabs& tabs() { return *lobby().roomTabs; }
  QStringList captions() {
    QStringList texts;
    for (int tab = 0; tab < tabs().Bar().count(); ++tab) texts << tabs().Bar().tabText(tab);
    return texts;
  }
  QString roomLog(const QString& room) { return modText::ChatText(*tabs().LogOf(room)); }
};

// With no room the lobby is as it was: no tab row, the log in its place.
TEST_F(RoomTabsTest, ARoomJoinedBringsTheTabRowAndLeavingItTakesItAway) {
  lobby().show();
  const QRect logPlace = lobby().txtChat->geometry();
  logIn();
  EXPECT_TRUE(tabs().Bar().isHidden());
  joinMain();
  EXPECT_TRUE(tabs().Bar().isVisible());
  EXPECT_EQ(captions(), (QStringList{u"Lobby"_s, u"Main Lobby"_s}));
  EXPECT_EQ(tabs().ShownRoom(), u"main"_s);
  ASSERT_TRUE(tabs().LogOf(u"main"_s));
  EXPECT_TRUE(tabs().LogOf(u"main"_s)->isVisible());
  EXPECT_FALSE(lobby().txtChat->isVisible());
  EXPECT_EQ(Entries(*tabs().MembersOf(u"main"_s)), (QStringList{u"ann"_s, u"bob"_s}));
  EXPECT_TRUE(tabs().MembersOf(u"main"_s)->isVisible());
  EXPECT_FALSE(lobby().lstPlayers->isVisible());
  // Below the tab row, within the log's place.
  const QRect roomPlace = tabs().LogOf(u"main"_s)->geometry();
  EXPECT_EQ(roomPlace.bottom(), logPlace.bottom());
  EXPECT_GT(roomPlace.top(), logPlace.top());
  EXPECT_EQ(tabs().LogOf(u"main"_s)->accessibleName(), u"Chat log of Main Lobby"_s);
  EXPECT_EQ(tabs().MembersOf(u"main"_s)->accessibleName(), u"Players in Main Lobby"_s);

  receive(Message({"roomplayerjoined", "main", "cat"}) + Message({"roomplayerjoined", "main", "bob"}) +
          Message({"roomplayerleft", "main", "ann"}));
  EXPECT_EQ(Entries(*tabs().MembersOf(u"main"_s)), (QStringList{u"bob"_s, u"cat"_s}));

  receive(Message({"roomleft", "main", ""}));
  EXPECT_TRUE(tabs().Bar().isHidden());
  EXPECT_EQ(tabs().LogOf(u"main"_s), nullptr);
  EXPECT_TRUE(lobby().txtChat->isVisible());
  EXPECT_TRUE(lobby().lstPlayers->isVisible());
  EXPECT_EQ(lobby().txtChat->geometry(), logPlace);
}

// In a room's tab a line is said in the room as typed; commands are still
// commands, and /leave leaves the room shown.
TEST_F(RoomTabsTest, TheInputTalksToTheRoomShown) {
  logIn();
  joinMain();
  struct Row {
    QString typed;
    QByteArray sent;
  } rows[] = {
      {u"hello"_s, Message({"ROOMSAY", "main", "hello"})},
      {u"'not a broadcast"_s, Message({"ROOMSAY", "main", "'not a broadcast"})},
      {u"/who"_s, Message({"WHOSONLINE"})},
      {u"/makeroom go Go players welcome"_s, Message({"MAKEROOM", "go", "Go players welcome"})},
      {u"/closeroom go"_s, Message({"CLOSEROOM", "go"})},
      {u"/leave"_s, Message({"LEAVEROOM", "main"})},
  };
  for (const Row& row : rows) {
    send(row.typed);
    EXPECT_EQ(takeSent(), row.sent) << row.typed.toStdString();
  }
  tabs().Bar().setCurrentIndex(0);
  send(u"hello"_s);
  EXPECT_EQ(takeSent(), Message({"saymsg", "hello"}));
  // The tab's close button asks to leave; the tab goes when the server says so.
  emit tabs().Bar().tabCloseRequested(1);
  EXPECT_EQ(takeSent(), Message({"LEAVEROOM", "main"}));
  EXPECT_EQ(tabs().Bar().count(), 2);
}

// Each log has its own lines; a tab not shown counts what it missed.
TEST_F(RoomTabsTest, LinesGoToTheirTabAndTabsNotShownCountThem) {
  logIn();
  joinMain();
  receive(Message({"roommsg", "main", "bob: hi", "15"}) + Message({"roommsg", "chess", "bob: elsewhere", "15"}));
  EXPECT_TRUE(roomLog(u"main"_s).endsWith(u"bob: hi"_s)) << roomLog(u"main"_s).toStdString();
  // Told to a screen reader by the room log's own announcer.
  QStringList said;
  for (const auto* announcer : lobby().fraChat->findChildren<chatview::ChatAnnouncer*>()) said << announcer->Said();
  EXPECT_TRUE(said.contains(u"bob: hi"_s)) << said.join(u'|').toStdString();
  EXPECT_FALSE(modText::ChatText(*lobby().txtChat).contains(u"bob: hi"_s));
  receive(Message({"saymsg", "bob: in the lobby", "15"}));
  EXPECT_EQ(captions(), (QStringList{u"Lobby (1)"_s, u"Main Lobby"_s}));
  tabs().Bar().setCurrentIndex(0);
  EXPECT_EQ(captions(), (QStringList{u"Lobby"_s, u"Main Lobby"_s}));
  receive(Message({"roommsg", "main", "bob: one", "15"}) + Message({"roommsg", "main", "bob: two", "15"}));
  EXPECT_EQ(captions(), (QStringList{u"Lobby"_s, u"Main Lobby (2)"_s}));
  tabs().Bar().setCurrentIndex(1);
  EXPECT_EQ(captions(), (QStringList{u"Lobby"_s, u"Main Lobby"_s}));
}

// The list tells each room's number of players; a room that closes leaves
// the list, and a member's tab goes with a word in the lobby's log.
TEST_F(RoomTabsTest, CountsShowInTheListAndAClosedRoomLeavesIt) {
  logIn();
  joinMain();
  receive(Message({"roomcount", "chess", "3"}) + Message({"roomcount", "main", "1"}));
  EXPECT_EQ(lobby().lstRooms->item(1)->toolTip(), u"3 players"_s);
  EXPECT_EQ(lobby().lstRooms->item(1)->data(Qt::AccessibleDescriptionRole).toString(), u"3 players"_s);
  EXPECT_EQ(lobby().lstRooms->item(0)->toolTip(), u"1 player"_s);
  receive(Message({"roomleft", "main", "closed"}) + Message({"roomclosed", "main"}));
  EXPECT_TRUE(tabs().Bar().isHidden());
  EXPECT_EQ(lobby().lstRooms->count(), 1);
  EXPECT_TRUE(modText::ChatText(*lobby().txtChat).endsWith(u"The room Main Lobby was closed."_s));
  // The list's rows and the rooms they join still agree.
  emit lobby().lstRooms->itemActivated(lobby().lstRooms->item(0));
  EXPECT_EQ(takeSent(), Message({"JOINROOM", "chess"}));
}

// Logged in again, the client joins its rooms again; the tab and its log stay.
TEST_F(RoomTabsTest, ALoginAgainJoinsTheRoomsAgain) {
  logIn();
  joinMain();
  receive(Message({"roommsg", "main", "bob: before", "15"}));
  receive(Message({"loginok", "1", "ann", "0", "", "0", "playerdelta rooms"}));
  EXPECT_EQ(takeSent(), Message({"FEATURES", "playerdelta", "rooms"}) + Message({"JOINROOM", "main"}));
  receive(Message({"roomjoined", "main", "1", "ann"}));
  EXPECT_EQ(captions(), (QStringList{u"Lobby"_s, u"Main Lobby"_s}));
  EXPECT_TRUE(roomLog(u"main"_s).contains(u"bob: before"_s));
  EXPECT_EQ(Entries(*tabs().MembersOf(u"main"_s)), QStringList{u"ann"_s});
}

// A server that offers no rooms: the list joins nothing and the lines are
// the lobby's as before.
TEST_F(RoomTabsTest, WithoutTheOfferNothingChanges) {
  logIn("playerdelta");
  emit lobby().lstRooms->itemActivated(lobby().lstRooms->item(0));
  send(u"/makeroom go Go"_s);
  EXPECT_EQ(takeSent(), Message({"checkcommands", "/makeroom go Go"}));
  receive(Message({"roomjoined", "main", "1", "ann"}));
  EXPECT_TRUE(tabs().Bar().isHidden());
}

// Save Chat writes the log of the tab shown.
TEST_F(RoomTabsTest, SaveChatSavesTheTabShown) {
  logIn();
  joinMain();
  receive(Message({"roommsg", "main", "bob: in the room", "15"}));
  lobby().mnuSave_Click();
  QFile saved(QDir(app.program().platform().programFolder).filePath(u"VintrelChat.txt"_s));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray text = saved.readAll();
  EXPECT_TRUE(text.contains("bob: in the room"));
  EXPECT_FALSE(text.contains("Hello."));
}

}  // namespace
