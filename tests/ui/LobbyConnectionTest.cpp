// What the lobby says of its connection, and the friends list the server fills.
#include "chatview/ChatLogView.h"
#include "net/modClientTCP.h"
#include "platform/Preferences.h"
#include "support/TestProgram.h"
#include "support/Wire.h"
#include "ui/ChatLog.h"
#include "ui/MemoryLobby.h"
#include "ui/Windows.h"
#include "ui/frmMain.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kLost = u"The connection to the server was lost. To log in again, choose Options, then Login."_s;

// A lost connection is told once, in the log of a lobby on screen; a line
// typed afterwards leaves the box as always but stays in the log, marked.
TEST(LostConnection, IsToldOnceByALobbyOnScreenAndTypedLinesAreKept) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "lobby shown" : "lobby hidden");
    TestProgram test;
    ASSERT_TRUE(test.connect());
    ui::frmMain& lobby = Program::Instance().windows().frmMain();
    lobby.setVisible(shown);
    test.peer.takeReceived();
    test.peer.disconnectClient();
    ASSERT_TRUE(waitUntil([] { return !modClientTCP::IsConnected(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(modText::ChatText(*lobby.txtChat).count(kLost), shown ? 1 : 0);

    lobby.txtMsg->setText(u"hello there"_s);
    lobby.cmdSend->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(lobby.txtMsg->text().isEmpty());
    EXPECT_TRUE(modText::ChatText(*lobby.txtChat).endsWith(u"Not sent (no connection): hello there"_s));
    lobby.txtMsg->setText(u"   "_s);  // nothing worth keeping
    lobby.cmdSend->click();
    EXPECT_EQ(modText::ChatText(*lobby.txtChat).count(u"Not sent"_s), 1);
  }
}

using LobbyLogin = MemoryLobbyTest;

// With Reconnect on, the notice says the program is logging in again, each
// try's line follows it once, and a line typed on a try's connection before
// its login is taken stays in the log, unsent, as one typed while offline.
TEST_F(LobbyLogin, WhileReconnectingTheLogSaysSoAndLinesTypedBeforeTheLoginAreKept) {
  Preferences::Write(Preferences::Flag::Reconnect, true);
  lobby().show();
  receive(Message({"loginok", "1"}));
  takeSent();
  socket->changeState(Socket::kClosed);
  const QString log = modText::ChatText(*lobby().txtChat);
  EXPECT_EQ(log.count(u"The connection to the server was lost. Trying to log in again..."_s), 1);
  EXPECT_FALSE(log.contains(u"choose Options, then Login"_s));
  EXPECT_TRUE(log.endsWith(u"Trying to log in again...\r\nLogging in again in 2 seconds (try 1)..."_s));

  app.alarm->Ring();  // the try: connected, its login sent, no answer yet
  socket->changeState(Socket::kConnected);  // as a real socket announces its connection
  ASSERT_TRUE(modClientTCP::IsConnected());
  takeSent();
  lobby().txtMsg->setText(u"hello there"_s);
  lobby().cmdSend->click();
  EXPECT_TRUE(takeSent().isEmpty());
  EXPECT_TRUE(lobby().txtMsg->text().isEmpty());
  EXPECT_TRUE(modText::ChatText(*lobby().txtChat).endsWith(u"Not sent (no connection): hello there"_s));

  socket->changeState(Socket::kClosed);  // the try's connection goes too: only the next try's line
  const QString after = modText::ChatText(*lobby().txtChat);
  EXPECT_EQ(after.count(u"The connection to the server was lost"_s), 1);
  EXPECT_TRUE(after.endsWith(u"Logging in again in 4 seconds (try 2)..."_s)) << after.toStdString();
}

// The login's staff level and guild reach the menus as soon as it is confirmed.
TEST_F(LobbyLogin, TheConfirmedLoginsStaffLevelAndGuildSetTheMenus) {
  EXPECT_FALSE(lobby().mnuCreatorMenu->menuAction()->isVisible());
  receive(Message({"maxinfo", "S", "10", "1", "0"}) + Message({"loginok", "1", "boss", "4", "Owls", "4"}));
  EXPECT_TRUE(lobby().mnuCreatorMenu->menuAction()->isVisible());
  EXPECT_FALSE(lobby().mnuMoniterMenu->menuAction()->isVisible());
  EXPECT_EQ(lobby().windowTitle(), u"S - Main Lobby [boss]"_s);
  takeSent();
  lobby().txtMsg->setText(u"/kick bob"_s);
  lobby().cmdSend->click();
  EXPECT_EQ(takeSent(), Message({"KICKPLAYER", "bob"}));  // a staff command, no longer sent as typed
}

TEST_F(LobbyLogin, BuddyListFillsTheFriendsAndADoubleClickAsksForAProfile) {
  receive(Message({"buddylist", "2", "ann", "1", "bob", "0"}));
  EXPECT_EQ(Entries(*lobby().lstFriends), (QStringList{u"ann (Online)"_s, u"bob (Offline)"_s}));
  receive(Message({"buddylist", "1", "cy", "1"}));  // replaces the list
  ASSERT_EQ(Entries(*lobby().lstFriends), QStringList{u"cy (Online)"_s});
  takeSent();
  emit lobby().lstFriends->itemDoubleClicked(lobby().lstFriends->item(0));
  EXPECT_EQ(takeSent(), Message({"PLAYERSTATSPACKET", "cy"}));
}

}  // namespace
