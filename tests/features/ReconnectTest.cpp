#include "features/Reconnect.h"
#include "net/modClientTCP.h"
#include "platform/Preferences.h"
#include "support/RecordedLobby.h"

#include <functional>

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
  void lose() { socket->changeState(Socket::kClosed); }
  void reconnectSocket() { socket->changeState(Socket::kConnected); }
  static QString waiting(int seconds, int attempt) {
    return u"Logging in again in %1 seconds (try %2)..."_s.arg(seconds).arg(attempt);
  }
  FakeAlarm& alarm() { return *app.alarm; }
  FakeTicks* ticks = useFakeTicks();
  int jitter = 0;
  features::Reconnect reconnect{app.events, *app.alarm, *ticks, [this] { return jitter; }};
};

TEST_F(ReconnectTest, ALostLoginIsTriedAgainAfterGrowingWaitsUntilTheServerTakesIt) {
  Preferences::Write(Preferences::Flag::Reconnect, true);
  logIn();
  app.views.login = {u"someone"_s, u"typed later"_s};  // the tries send what was sent
  lose();
  EXPECT_EQ(takeLineTexts(), QStringList{waiting(2, 1)});
  EXPECT_EQ(alarm().delay, 2000);
  EXPECT_TRUE(takeSent().isEmpty());
  for (const auto& [seconds, attempt] : {std::pair{4, 2}, {8, 3}, {16, 4}, {32, 5}, {60, 6}, {60, 7}}) {
    alarm().Ring();
    reconnectSocket();  // as a real socket announces its connection
    EXPECT_TRUE(modClientTCP::IsConnected());
    EXPECT_EQ(takeSent(), "ann" + Wire::Login("ann", "pw ann"));
    EXPECT_TRUE(reconnect.AwaitingLogin());
    lose();  // connected, but gone again before the login was taken
    EXPECT_EQ(alarm().delay, seconds * 1000);
    EXPECT_EQ(takeLineTexts(), QStringList{waiting(seconds, attempt)});  // one line per try
  }
  alarm().Ring();
  reconnectSocket();
  receive(Message({"loginok", "1"}));
  EXPECT_EQ(takeLineTexts(), QStringList{u"Logged in again."_s});
  EXPECT_FALSE(reconnect.Trying());
  EXPECT_FALSE(reconnect.AwaitingLogin());
  EXPECT_EQ(alarm().delay, -1);
}

// The waits start over only once a login has held for a minute; a login
// dropped sooner goes on from the waits it took. Each wait has its jitter.
TEST_F(ReconnectTest, TheWaitsStartOverOnlyAfterALoginThatHeldAMinute) {
  Preferences::Write(Preferences::Flag::Reconnect, true);
  logIn();
  const struct {
    std::uint32_t held;  // how long the login held before it was lost
    int jitter;
    int delay;
    QString notice;
  } rows[] = {
      {5000, 0, 2000, waiting(2, 1)},       {2000, 300, 4300, waiting(4, 2)}, {2000, 750, 8750, waiting(8, 3)},
      {59999, 9999, 16750, waiting(16, 4)}, {60000, 0, 2000, waiting(2, 1)},  {1000, -5, 4000, waiting(4, 2)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.held);
    jitter = row.jitter;
    ticks->now += row.held;
    lose();
    EXPECT_EQ(alarm().delay, row.delay);
    EXPECT_EQ(takeLineTexts(), QStringList{row.notice});
    alarm().Ring();
    reconnectSocket();
    receive(Message({"loginok", "1"}));
    takeLineTexts();
  }
}

// A try waits for its connect and its login 15 seconds from the connect; a
// connect that comes late within them is used, and anything still under way
// or never logged in when they are over is closed before the next try.
TEST_F(ReconnectTest, ATryIsGivenFifteenSecondsToConnectAndLogInThenClosed) {
  Preferences::Write(Preferences::Flag::Reconnect, true);
  logIn();
  socket->connectAtOnce = false;
  lose();
  takeLineTexts();
  const struct {
    const char* label;
    std::function<void()> server;  // what happens within the try's time
    bool loggedIn;
  } rows[] = {
      {"connects late and takes the login",
       [this] {
         EXPECT_EQ(socket->state, Socket::kConnecting);
         reconnectSocket();
         EXPECT_EQ(takeSent(), "ann" + Wire::Login("ann", "pw ann"));
         receive(Message({"loginok", "1"}));
       },
       true},
      {"never connects", [] {}, false},
      {"connects and never answers", [this] { reconnectSocket(); }, false},
      {"refuses", [this] { socket->changeState(Socket::kError); }, false},
  };
  int attempt = 1;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    if (!reconnect.Trying()) {  // a new loss after the login that held
      ticks->now += 60000;
      lose();
      attempt = 1;
      takeLineTexts();
    }
    alarm().Ring();
    EXPECT_EQ(alarm().delay, features::Reconnect::kLoginTimeoutMs);
    row.server();
    if (row.loggedIn) {
      EXPECT_FALSE(reconnect.Trying());
      EXPECT_EQ(alarm().delay, -1);
      continue;
    }
    if (alarm().delay == features::Reconnect::kLoginTimeoutMs) alarm().Ring();  // the time is over
    EXPECT_EQ(socket->state, Socket::kClosed);
    ++attempt;
    EXPECT_EQ(takeLineTexts(), QStringList{waiting(features::ReconnectDelaySeconds(attempt), attempt)});
    EXPECT_EQ(alarm().delay, features::ReconnectDelaySeconds(attempt) * 1000);
    takeSent();
  }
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
    takeLineTexts();
  }
}

TEST_F(ReconnectTest, AConnectionThatNeverLoggedInIsNotTakenUp) {
  Preferences::Write(Preferences::Flag::Reconnect, true);
  lose();
  EXPECT_EQ(alarm().delay, -1);
  EXPECT_TRUE(takeLineTexts().isEmpty());
}

}  // namespace

// The program's own login after a loss, answered up to its loginok.
class ReconnectedLoginTest : public ReconnectTest {
 protected:
  void logInAgain() {
    Preferences::Write(Preferences::Flag::Reconnect, true);
    logIn();
    lose();
    alarm().Ring();
    reconnectSocket();
    takeSent();
    receive(Message({"loginok", "1"}));
    takeLineTexts();
  }
  qsizetype boxes() const { return app.dialogs->boxes.size(); }
};

const QString kFramedNew = u"////////MOTD////////\r\nnew\r\n////////MOTD////////"_s;

// Only the login's own message of the day joins the log; one that comes
// later replaces the log, as after any login.
TEST_F(ReconnectedLoginTest, ALaterMessageOfTheDayReplacesTheLog) {
  logInAgain();
  receive(Message({"news", "old"}) + Message({"plainmsg", "Welcome", "0"}));
  EXPECT_TRUE(views().chatText.contains(u"Welcome"_s));
  receive(Message({"saymsg", "ann: hi", "15"}) + Message({"news", "new"}));
  EXPECT_EQ(views().chatText, kFramedNew);
}

// The welcome that follows the login's message of the day is a line; a
// notice that comes once the conversation has begun, or after the welcome,
// is a box as any other.
TEST_F(ReconnectedLoginTest, OnlyTheWelcomeIsALineLaterNoticesKeepTheirBox) {
  const struct {
    const char* what;
    QByteArray afterNews;
    bool welcomeIsLine;
  } cases[] = {
      {"a welcome, then a notice", Message({"plainmsg", "Welcome", "0"}), true},
      {"no welcome: a chat line, then a notice", Message({"saymsg", "ann: hi", "15"}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    logInAgain();
    const qsizetype before = boxes();
    receive(Message({"news", "motd"}) + c.afterNews);
    EXPECT_EQ(boxes(), before);
    EXPECT_EQ(takeLineTexts().contains(u"Welcome"_s), c.welcomeIsLine);
    receive(Message({"plainmsg", "Mind the rules", "0"}));
    ASSERT_EQ(boxes(), before + 1);
    EXPECT_EQ(app.dialogs->boxes.last().text, u"Mind the rules"_s);
    EXPECT_FALSE(views().chatText.contains(u"Mind the rules"_s));
  }
}
