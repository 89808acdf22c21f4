// A whole lobby session against a scripted loopback server: login, the
// message of the day, players, rooms, chat both ways, a profile, the games
// list, a prompt answered and an alert, over the real socket.

#include "chatview/ChatLogView.h"
#include "net/modClientTCP.h"
#include "ui/ChatLog.h"
#include "ui/MemoryLobby.h"
#include "ui/PlayerListModel.h"
#include "ui/frmGamesList.h"
#include "ui/frmLogin.h"
#include "ui/frmProfile.h"
#include "ui/frmSendGetData.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
namespace tcp = modClientTCP;

namespace {

class LobbySession : public testing::Test {
 protected:
  // The server's side: waits for what the client must send.
  void expectSent(const QByteArray& bytes) {
    EXPECT_TRUE(waitUntil([&] { return app.peer.received().contains(bytes); }))
        << "never sent: " << bytes.toHex(' ').toStdString();
  }
  ui::frmMain& lobby() { return app.program().windows().frmMain(); }

  TestProgram app;
};

ui::frmProfile* ShownProfile() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* profile = qobject_cast<ui::frmProfile*>(window);
    if (profile && profile->isVisible()) return profile;
  }
  return nullptr;
}

TEST_F(LobbySession, AScriptedServerDrivesAWholeSession) {
  // Login through the login window: the bare name, the login message, and
  // the lobby's request for the players online.
  ui::frmLogin& login = app.program().windows().frmLogin();
  login.show();
  login.txtName->setText(u"bob"_s);
  login.txtPass->setText(u"secret"_s);
  ASSERT_TRUE(login.cmdLogin->isEnabled());
  login.cmdLogin->click();
  ASSERT_TRUE(app.peer.waitForClient());
  expectSent("boblogination\0bob\0secret\0"_ba);
  expectSent("ONLINELIST\0\xED"_ba);
  EXPECT_FALSE(login.isVisible());

  app.peer.send(Message({"maxinfo", " Test Lobby ", "100", "10", "0"}) + Message({"loginok", "1"}));
  ASSERT_TRUE(waitUntil([&] { return lobby().windowTitle() == u"Test Lobby - Main Lobby [bob]"_s; }));
  EXPECT_TRUE(lobby().isVisible());
  EXPECT_EQ(app.program().windows().frmSendGetData().lblStatus->text(), u"Receiving game data..."_s);

  // The message of the day, the players, the rooms and the others' chat.
  app.peer.send(
      Message({"news", "Welcome to the test lobby"}) + Message({"onlinelist", "3", "bob", "x", "ann", "x", "cy", "x"}) +
      Message({"roomdata", "1", "r", "Chess room", "d", "3", "0", "9", "x"}) +
      Message({"roomdata", "2", "r", "Go room", "d", "3", "0", "9", "x"}) + Message({"saymsg", "ann: hi bob", "4"}));
  ASSERT_TRUE(waitUntil([&] { return modText::ChatText(*lobby().txtChat).endsWith(u"ann: hi bob"_s); }));
  EXPECT_EQ(modText::ChatText(*lobby().txtChat),
            u"////////MOTD////////\r\nWelcome to the test lobby\r\n////////MOTD////////\r\nann: hi bob"_s);
  EXPECT_EQ(Entries(*lobby().lstPlayers), (QStringList{u"bob"_s, u"ann"_s, u"cy"_s}));
  EXPECT_EQ(Entries(*lobby().lstRooms),
            (QStringList{u"Go room"_s.leftJustified(40, u' '), u"Chess room"_s.leftJustified(40, u' ')}));

  // Our chat, and the server's echo of it.
  lobby().txtMsg->setText(u"hello ann"_s);
  lobby().cmdSend->click();
  expectSent("saymsg\0hello ann\0\xED"_ba);
  app.peer.send(Message({"saymsg", "bob: hello ann", "15"}));
  ASSERT_TRUE(waitUntil([&] { return modText::ChatText(*lobby().txtChat).endsWith(u"bob: hello ann"_s); }));

  // A profile.
  lobby().lstPlayers->setCurrentIndex(lobby().players->index(1));
  lobby().MenuProfile->trigger();
  expectSent("PLAYERSTATSPACKET\0ann\0\xED"_ba);
  app.peer.send(Message({"playerstatspacket", "ann", "1500", "Oslo", "Ann A", "http://ann.example", "ann@example", "0",
                         "2024-05-01", "Hello!", "Knights", "3"}));
  ASSERT_TRUE(waitUntil([] { return ShownProfile() != nullptr; }));
  EXPECT_EQ(ShownProfile()->lblName->text(), u"ann"_s);
  EXPECT_EQ(ShownProfile()->lblGuildAccess->text(), u"Shaman"_s);

  // The games list.
  lobby().mnuList->trigger();
  expectSent("GAMESLIST\0\xED"_ba);
  app.peer.send(Message({"gameslist", "3", "Chess", "Go"}));
  ui::frmGamesList& games = app.program().windows().frmGamesList();
  ASSERT_TRUE(waitUntil([&] { return games.lstGames->count() == 2; }));
  EXPECT_TRUE(games.isVisible());

  // A prompt, answered Yes.
  app.dialogs->answers = {Dialogs::kYes};
  app.peer.send(Message({"prompt", "Join the game?", "42"}));
  expectSent(
      "prompt\0"
      "6\0"
      "42\0\xED"_ba);
  EXPECT_EQ(app.dialogs->boxes.last().title, u"Test Lobby"_s);

  // An alert sends the user back to the login window.
  app.peer.send(Message({"alertmsg", "The server is going down"}));
  ASSERT_TRUE(waitUntil([&] { return app.dialogs->boxes.last().text == u"The server is going down"_s; }));
  EXPECT_FALSE(lobby().isVisible());
  EXPECT_TRUE(login.isVisible());
  EXPECT_TRUE(tcp::IsConnected());
}

}  // namespace
