#include "chatview/ChatLogView.h"
#include "LobbySession.h"
#include "features/Reconnect.h"
#include "net/LobbyConnection.h"
#include "platform/Installed.h"
#include "platform/Preferences.h"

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
    ASSERT_TRUE(waitUntil([&] { return !lobby()->connection().isConnected(); }, 20000)) << state();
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
  lobby()->lstPlayers->clear();
  client.alarm->Ring();
  EXPECT_TRUE(waitUntil([&] { return logins() == 1; }, 20000)) << state();
  // The login taken: the lobby shows who is online, the message of the day
  // replaces the log as at every login, and no further try is due.
  EXPECT_TRUE(playerListed(u"ann"_s)) << state();
  EXPECT_TRUE(chatShows(u"Welcome to the Vintrel lobby"_s)) << state();
  EXPECT_TRUE(lobby()->isVisible());
  EXPECT_EQ(lobby()->windowTitle(), captionBefore);  // the login's caption once, as before
  EXPECT_TRUE(lobby()->connection().isConnected());
  EXPECT_FALSE(Installed<features::Reconnect>::get().Trying());
  EXPECT_EQ(client.alarm->delay, -1);
}

TEST_F(ReconnectSession, WithoutTheChoiceTheClientStaysAway) {
  logInThenLoseTheServer(false);
  EXPECT_EQ(client.alarm->delay, -1);
  client.alarm->Ring();
  EXPECT_FALSE(lobby()->connection().isConnected());
  EXPECT_EQ(logins(), 0);
  EXPECT_FALSE(lobby()->txtChat->toPlainText().contains(u"Logging in again"_s));
}

}  // namespace
