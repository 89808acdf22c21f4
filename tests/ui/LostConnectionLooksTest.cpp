// What the lobby shows between a lost connection and the next login.
#include "ui/ChatLog.h"
#include "ui/MemoryLobby.h"
#include "ui/PlayerListModel.h"
#include "ui/frmGamesList.h"
#include "ui/frmMain.h"

#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kNotConnected = u"Not connected: log in again to do this."_s;

// Each test logs in through one burst of server messages, then closes the memory socket and looks
// at the lobby's own widgets.
class LostConnectionLooks : public MemoryLobbyTest {
 protected:
  // The level goes over the wire as text, in the last field of loginok. The player list gets ann
  // in row 0 and bob in row 1, and the tests pick bob by that row.
  void logIn(const char* level = "0") {
    receive(Message({"maxinfo", "S", "10", "1", "0"}) + Message({"loginok", "1", "ann", level}) +
            Message({"onlinelist", "2", "ann", "x", "bob", "y"}) + Message({"buddylist", "1", "cy", "1"}));
  }
  void loseTheConnection() {
    socket->changeState(Socket::kClosed);
  }
  // Counts over the whole chat text, so the number grows through a test and has to be compared
  // with a running total.
  int notices() { return int(modText::ChatText(*lobby().txtChat).count(kNotConnected)); }
};

TEST_F(LostConnectionLooks, TheListsKeepTheLastNamesDisabledUntilTheNextLogin) {
  logIn();
  ASSERT_TRUE(lobby().lstPlayers->isEnabled());
  ASSERT_TRUE(lobby().lstFriends->isEnabled());
  loseTheConnection();
  EXPECT_FALSE(lobby().lstPlayers->isEnabled());
  EXPECT_FALSE(lobby().lstFriends->isEnabled());
  EXPECT_EQ(Entries(*lobby().lstPlayers), (QStringList{u"ann"_s, u"bob"_s}));
  EXPECT_EQ(Entries(*lobby().lstFriends), QStringList{u"cy (Online)"_s});

  // This second login carries no buddylist, yet the friends list must come back enabled as well.
  socket->state = Socket::kConnected;
  receive(Message({"loginok", "1", "ann"}) + Message({"onlinelist", "1", "ann", "x"}));
  EXPECT_TRUE(lobby().lstPlayers->isEnabled());
  EXPECT_TRUE(lobby().lstFriends->isEnabled());
  EXPECT_EQ(Entries(*lobby().lstPlayers), QStringList{u"ann"_s});
}

// Each request that cannot go out says so once, and sends nothing.
TEST_F(LostConnectionLooks, ARequestWhileNotConnectedSaysSoInOneLine) {
  logIn();
  lobby().lstPlayers->setCurrentIndex(lobby().players->index(1));
  loseTheConnection();
  // Drops what the login made the client send, so the check at the end sees just the refused
  // requests.
  takeSent();
  QAction* const requests[] = {lobby().MenuProfile, lobby().mnuBuddy, lobby().mnuList};
  int expected = 0;
  for (QAction* request : requests) {
    SCOPED_TRACE(request->text().toStdString());
    request->trigger();
    EXPECT_EQ(notices(), ++expected);
  }
  // The signal is emitted by hand because a disabled list gets no mouse events from Qt. It brings
  // the count from 3 to 4.
  emit lobby().lstFriends->itemDoubleClicked(lobby().lstFriends->item(0));
  EXPECT_EQ(notices(), ++expected);
  EXPECT_TRUE(takeSent().isEmpty());
  EXPECT_EQ(windows().Find<ui::frmGamesList>(), nullptr);
}

TEST_F(LostConnectionLooks, ConnectedRequestsGoOutWithoutALine) {
  logIn();
  lobby().lstPlayers->setCurrentIndex(lobby().players->index(1));
  takeSent();
  lobby().MenuProfile->trigger();
  EXPECT_EQ(takeSent(), Message({"PLAYERSTATSPACKET", "bob"}));
  EXPECT_EQ(notices(), 0);
}

// A lower login after a staff login in the same run keeps no menu above its
// own level.
TEST_F(LostConnectionLooks, ALowerLoginHidesTheStaffMenusAboveIt) {
  const struct {
    const char* level;
    bool creator, programmer, developer, moniter;
  } logins[] = {
      {"4", true, false, false, false},
      {"2", false, false, true, false},
      {"1", false, false, false, true},
      {"0", false, false, false, false},
  };
  // The logins follow each other in one lobby, highest level first. After "4" has shown the
  // creator menu, "2" must hide it again while showing the developer menu.
  for (const auto& login : logins) {
    SCOPED_TRACE(login.level);
    logIn(login.level);
    // A QMenu is itself visible just while popped up, so its menuAction tells whether the menu is
    // offered.
    EXPECT_EQ(lobby().mnuCreatorMenu->menuAction()->isVisible(), login.creator);
    EXPECT_EQ(lobby().mnuProgrammerMenu->menuAction()->isVisible(), login.programmer);
    EXPECT_EQ(lobby().mnuDeveloperMenu->menuAction()->isVisible(), login.developer);
    EXPECT_EQ(lobby().mnuMoniterMenu->menuAction()->isVisible(), login.moniter);
  }
}

}  // namespace
