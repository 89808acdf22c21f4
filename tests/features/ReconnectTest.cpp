#include "features/Reconnect.h"
#include "net/modClientTCP.h"
#include "platform/Preferences.h"
#include "support/RecordedLobby.h"

using namespace Qt::StringLiterals;

namespace {

TEST(ReconnectDelay, TwoSecondsDoublingToAMinuteAtMost) {
  const std::pair<int, int> rows[] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 60}, {7, 60}, {40, 60}};
  for (const auto& [attempt, seconds] : rows) EXPECT_EQ(features::ReconnectDelaySeconds(attempt), seconds) << attempt;
}

class ReconnectTest : public RecordedLobbyTest {
 protected:
  ReconnectTest() { app.views.login = {u"ann"_s, u"pw ann"_s}; }
  void logIn() {
    receive(Message({"loginok", "1"}));
    takeSent();
  }
  // The server goes away, or the lobby's socket is connected again.
  void lose() { setState(Socket::kClosed); }
  void reconnectSocket() { setState(Socket::kConnected); }
  void setState(int state) {
    socket->state = state;
    emit socket->StateChanged();
  }
  QStringList notices() {
    QStringList out;
    for (const RecordingViews::ChatLine& line : std::exchange(app.views.addedLines, {})) out.append(line.text);
    return out;
  }
  FakeAlarm& alarm() { return *app.alarm; }
  features::Reconnect reconnect{app.events, *app.alarm};
};

TEST_F(ReconnectTest, ALostLoginIsTriedAgainAfterGrowingWaitsUntilTheServerTakesIt) {
  Preferences::Write(Preferences::Flag::Reconnect, true);
  logIn();
  app.views.login = {u"someone"_s, u"typed later"_s};  // the tries send what was sent
  lose();
  EXPECT_EQ(notices(),
            (QStringList{u"The connection to the server was lost."_s, u"Logging in again in 2 seconds (try 1)..."_s}));
  EXPECT_EQ(alarm().delay, 2000);
  EXPECT_TRUE(takeSent().isEmpty());
  for (const auto& [seconds, attempt] : {std::pair{4, 2}, {8, 3}, {16, 4}}) {
    alarm().Ring();
    reconnectSocket();  // as a real socket announces its connection
    EXPECT_TRUE(modClientTCP::IsConnected());
    EXPECT_EQ(takeSent(), "ann" + Wire::Login("ann", "pw ann"));
    lose();  // connected, but gone again before the login was taken
    EXPECT_EQ(alarm().delay, seconds * 1000);
    EXPECT_EQ(notices(), QStringList{u"Logging in again in %1 seconds (try %2)..."_s.arg(seconds).arg(attempt)});
  }
  alarm().Ring();
  reconnectSocket();
  receive(Message({"loginok", "1"}));
  EXPECT_EQ(notices(), QStringList{u"Logged in again."_s});
  EXPECT_FALSE(reconnect.Trying());
  EXPECT_EQ(alarm().delay, -1);
  lose();  // a new loss starts from the first wait
  EXPECT_EQ(alarm().delay, 2000);
}

// Each way the tries end, or never begin.
TEST_F(ReconnectTest, NothingIsTriedWithoutTheChoiceALoginOrAfterARefusalOrTheUsersOwnStop) {
  const struct {
    const char* label;
    bool on;
    std::function<void()> then;  // after the login, its loss and one try
  } rows[] = {
      {"the choice off", false, {}},
      {"refused", true,
       [this] {
         receive(Message({"alertmsg", "Wrong password"}));
       }},
      {"stopped by the user", true, [this] { reconnect.Stop(); }},
      {"the lobby unloaded", true,
       [this] {
         app.views.UnloadLobbyToRelog();
         RunDeferredDeletes();
         modClientTCP::Connection();  // a new lobby, on a socket of its own
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    Preferences::Write(Preferences::Flag::Reconnect, row.on);
    reconnectSocket();
    logIn();
    lose();
    if (row.then) {
      alarm().Ring();  // a try: connected again, the login sent
      reconnectSocket();
      row.then();
    }
    EXPECT_EQ(alarm().delay, -1);
    EXPECT_FALSE(reconnect.Trying());
    lose();
    EXPECT_EQ(alarm().delay, -1);
    notices();
  }
}

TEST_F(ReconnectTest, AConnectionThatNeverLoggedInIsNotTakenUp) {
  Preferences::Write(Preferences::Flag::Reconnect, true);
  lose();
  EXPECT_EQ(alarm().delay, -1);
  EXPECT_TRUE(notices().isEmpty());
}

}  // namespace
