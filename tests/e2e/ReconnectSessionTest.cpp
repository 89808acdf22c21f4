#include "LobbySession.h"
#include "RawPlayer.h"
#include "chatview/ChatLogView.h"
#include "features/Reconnect.h"
#include "net/LobbyConnection.h"
#include "platform/Installed.h"
#include "platform/Preferences.h"
#include "ui/PlayerListModel.h"
#include "ui/frmSendGetData.h"

using namespace Qt::StringLiterals;

namespace {

// The server goes away under a logged-in client and comes back on the same
// database; the test rings the client's alarm instead of waiting it out.
class ReconnectSession : public LobbySession {
 protected:
  void logInThenLoseTheServer(bool reconnect) {
    Preferences::Write(Preferences::Flag::Reconnect, reconnect);
    createAccount(u"ann"_s, u"pw ann"_s);
    ASSERT_TRUE(waitUntil([&] { return server.log().contains(u"account created"_s); }, 20000)) << state();
    logIn(u"ann"_s, u"pw ann"_s);
    ASSERT_TRUE(inLobbyAs(u"ann"_s)) << state();
    ASSERT_EQ(logins(), 1);
    captionBefore = lobby()->windowTitle();
    ASSERT_TRUE(server.restart()) << state();
    client.program().platform().server.port = server.port();
    ASSERT_TRUE(waitUntil([&] { return !lobby()->Connection().IsConnected(); }, 20000)) << state();
  }
  int logins() { return int(server.log().count(u"login ann "_s)); }
  QString captionBefore;
};

TEST_F(ReconnectSession, WithTheChoiceTheClientLogsInAgainByItself) {
  logInThenLoseTheServer(true);
  EXPECT_GE(client.alarm->delay, 2000);
  EXPECT_LE(client.alarm->delay, 2000 + features::Reconnect::kMostJitterMs);
  EXPECT_TRUE(lobby()->txtChat->toPlainText().endsWith(u"Logging in again in 2 seconds (try 1)..."_s));
  lobby()->txtChat->clear();  // so that what the new login brings shows
  lobby()->players->Replace({});
  client.alarm->Ring();
  EXPECT_TRUE(waitUntil([&] { return logins() == 1; }, 20000)) << state();
  // The login taken: the lobby shows who is online, the message of the day
  // replaces the log as at every login, and no further try is due.
  EXPECT_TRUE(playerListed(u"ann"_s)) << state();
  EXPECT_TRUE(chatShows(u"Welcome to the Vintrel lobby"_s)) << state();
  EXPECT_TRUE(lobby()->isVisible());
  EXPECT_EQ(lobby()->windowTitle(), captionBefore);  // the login's caption once, as before
  EXPECT_TRUE(lobby()->Connection().IsConnected());
  EXPECT_FALSE(Installed<features::Reconnect>::Get().Trying());
  EXPECT_EQ(client.alarm->delay, -1);
}

// A conversation with a second player, the loss, a line typed meanwhile, and
// the login the client makes by itself: the log holds all of it, then the
// message of the day as one framed block and the welcome as a line; the
// room list holds the server's rooms once; both players talk on.
TEST_F(ReconnectSession, LoggingInAgainByItselfKeepsTheConversation) {
  {
    RawPlayer bob(server.port());
    ASSERT_TRUE(bob.createAccount(u"bob"_s, u"pw bob"_s));
  }
  auto bobSays = [&](RawPlayer& bob, const QString& text) {
    ASSERT_TRUE(bob.logIn(u"bob"_s, u"pw bob"_s));
    bob.send({u"saymsg"_s, text});
  };
  RawPlayer before(server.port());
  Preferences::Write(Preferences::Flag::Reconnect, true);
  createAccount(u"ann"_s, u"pw ann"_s);
  ASSERT_TRUE(waitUntil([&] { return server.log().contains(u"account created"_s); }, 20000)) << state();
  logIn(u"ann"_s, u"pw ann"_s);
  ASSERT_TRUE(inLobbyAs(u"ann"_s)) << state();
  bobSays(before, u"hello ann"_s);
  ASSERT_TRUE(chatShows(u"hello ann"_s)) << state();
  ASSERT_TRUE(waitUntil([&] { return lobby()->lstRooms->count() > 0; }, 10000)) << state();
  const int rooms = lobby()->lstRooms->count();
  const int boxes = int(client.dialogs->boxes.size());

  ASSERT_TRUE(server.restart()) << state();
  client.program().platform().server.port = server.port();
  ASSERT_TRUE(waitUntil([&] { return !lobby()->Connection().IsConnected(); }, 20000)) << state();
  lobby()->txtMsg->setText(u"are you there?"_s);
  lobby()->cmdSend->click();
  client.alarm->Ring();
  ASSERT_TRUE(waitUntil([&] { return server.log().count(u"login ann "_s) == 1; }, 20000)) << state();
  ASSERT_TRUE(chatShows(u"Welcome to Vintrel Lobby, ann!"_s)) << state();

  const QString log = lobby()->txtChat->toPlainText();
  const qsizetype hello = log.indexOf(u"hello ann"_s);
  const qsizetype unsent = log.indexOf(u"Not sent (no connection): are you there?"_s);
  const qsizetype motd = log.indexOf(u"////////MOTD////////\nWelcome to the Vintrel lobby. Be kind, have fun.\n"
                                     u"////////MOTD////////"_s, unsent);
  EXPECT_TRUE(hello >= 0 && unsent > hello && motd > unsent) << log.toStdString();
  EXPECT_GT(log.indexOf(u"Welcome to Vintrel Lobby, ann!"_s), motd) << log.toStdString();
  EXPECT_EQ(int(client.dialogs->boxes.size()), boxes) << state();  // no box for the welcome
  EXPECT_FALSE(windows().frmSendGetData().isVisible());
  EXPECT_EQ(lobby()->lstRooms->count(), rooms);

  RawPlayer after(server.port());
  bobSays(after, u"back again"_s);
  ASSERT_TRUE(chatShows(u"back again"_s)) << state();
  lobby()->txtMsg->setText(u"me too"_s);
  lobby()->cmdSend->click();
  EXPECT_TRUE(waitUntil([&] { return after.waitFor(u"saymsg", 200).value(1).contains(u"me too"_s); }, 10000));
  EXPECT_TRUE(lobby()->txtChat->toPlainText().contains(u"hello ann"_s));
}

// What was said while the client was cut off shows once it has logged in
// again by itself, after what it had, each line once.
TEST_F(ReconnectSession, ALineSaidWhileCutOffShowsAfterLoggingInAgainByItself) {
  {
    RawPlayer bob(server.port());
    ASSERT_TRUE(bob.createAccount(u"bob"_s, u"pw bob"_s));
  }
  Preferences::Write(Preferences::Flag::Reconnect, true);
  createAccount(u"ann"_s, u"pw ann"_s);
  ASSERT_TRUE(waitUntil([&] { return server.log().contains(u"account created"_s); }, 20000)) << state();
  logIn(u"ann"_s, u"pw ann"_s);
  ASSERT_TRUE(inLobbyAs(u"ann"_s)) << state();
  {
    RawPlayer bob(server.port());
    ASSERT_TRUE(bob.logIn(u"bob"_s, u"pw bob"_s));
    bob.send({u"saymsg"_s, u"before the cut"_s});
    ASSERT_TRUE(chatShows(u"before the cut"_s)) << state();
  }
  ASSERT_TRUE(server.restart()) << state();
  client.program().platform().server.port = server.port();
  ASSERT_TRUE(waitUntil([&] { return !lobby()->Connection().IsConnected(); }, 20000)) << state();
  RawPlayer bob(server.port());
  ASSERT_TRUE(bob.logIn(u"bob"_s, u"pw bob"_s));
  bob.send({u"saymsg"_s, u"while you were gone"_s});
  ASSERT_TRUE(bob.waitFor(u"saymsg", 10000).value(1).contains(u"while you were gone"_s));

  client.alarm->Ring();
  ASSERT_TRUE(chatShows(u"while you were gone"_s)) << state();
  const QString log = lobby()->txtChat->toPlainText();
  const qsizetype away = log.indexOf(u"While you were away:"_s);
  EXPECT_GT(away, log.indexOf(u"before the cut"_s)) << log.toStdString();
  EXPECT_GT(log.indexOf(u"bob: while you were gone"_s), away) << log.toStdString();
  EXPECT_EQ(log.count(u"before the cut"_s), 1) << log.toStdString();
  EXPECT_EQ(log.count(u"while you were gone"_s), 1) << log.toStdString();
}

// Logging in again by hand starts a new log with the message of the day; what
// was typed while the connection was lost follows it, still marked.
TEST_F(ReconnectSession, TheUsersOwnLoginCarriesTheUnsentLinesIntoTheNewLog) {
  logInThenLoseTheServer(false);
  lobby()->txtMsg->setText(u"are you there?"_s);
  lobby()->cmdSend->click();
  lobby()->mnuLogin->trigger();
  ASSERT_EQ(lobby(), nullptr);  // Options, Login unloads the lobby and its log
  logIn(u"ann"_s, u"pw ann"_s);
  ASSERT_TRUE(inLobbyAs(u"ann"_s)) << state();
  ASSERT_TRUE(chatShows(u"Not sent (no connection): are you there?"_s)) << state();
  EXPECT_EQ(lobby()->txtChat->toPlainText(),
            u"////////MOTD////////\nWelcome to the Vintrel lobby. Be kind, have fun.\n////////MOTD////////\n"
            u"Not sent (no connection): are you there?"_s);
}

TEST_F(ReconnectSession, WithoutTheChoiceTheClientStaysAway) {
  logInThenLoseTheServer(false);
  EXPECT_EQ(client.alarm->delay, -1);
  client.alarm->Ring();
  EXPECT_FALSE(lobby()->Connection().IsConnected());
  EXPECT_EQ(logins(), 0);
  EXPECT_FALSE(lobby()->txtChat->toPlainText().contains(u"Logging in again"_s));
}

}  // namespace
