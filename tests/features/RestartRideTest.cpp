// The server asks to be logged in again after a restart: the lobby stays,
// the login comes back by itself with the token, whatever the Reconnect
// preference says.
#include "features/ConnectionNotice.h"
#include "features/Reconnect.h"
#include "net/modClientTCP.h"
#include "platform/Preferences.h"
#include "support/RecordedLobby.h"

using namespace Qt::StringLiterals;

namespace {

const QByteArray kToken = "0123456789abcdef0123456789abcdef0123456789abcdef";
const QByteArray kOffer = "playerdelta rooms restart";

class RestartRide : public RecordedLobbyTest {
 protected:
  RestartRide() { app.views.login = {u"ann"_s, u"pw ann"_s}; }
  void logIn() {
    receive(Message({"loginok", "1", "ann", "0", "", "0", kOffer}));
    receive(Message({"roomjoined", "chess", "2", "ann", "bob"}));
    receive(Message({"saymsg", "bob: hello", "15"}));
    takeSent();
    takeLineTexts();
  }
  QByteArray loginWithToken() const {
    return "ann" + Wire::Login("ann", "pw ann").chopped(1) + kToken + QByteArray("\0\xED", 2);
  }
  qsizetype boxes() const { return app.dialogs->boxes.size(); }
  FakeAlarm& alarm() { return *app.alarm; }
  FakeTicks* ticks = useFakeTicks();
  int jitter = 300;
  features::Reconnect reconnect{app.events, *app.alarm, *ticks, [this] { return jitter; }};
};

// Whether or not the preference is on: one line, the log and windows as they
// were, the wait asked for plus jitter, then the login with the token.
TEST_F(RestartRide, LogsInAgainByItselfWithTheToken) {
  for (const bool reconnectOn : {false, true}) {
    SCOPED_TRACE(reconnectOn);
    Preferences::Write(Preferences::Flag::Reconnect, reconnectOn);
    socket->changeState(Socket::kConnected);
    logIn();
    const QString logBefore = views().chatText;
    receive(Message({"restarting", "7", kToken}));
    EXPECT_EQ(takeLineTexts(), QStringList{u"The server is restarting; logging in again in 7 seconds..."_s});
    EXPECT_EQ(socket->state, Socket::kClosed);  // closed by us: no loss to tell
    EXPECT_EQ(alarm().delay, 7300);
    EXPECT_TRUE(shown(lobby::Window::Lobby));
    EXPECT_FALSE(shown(lobby::Window::Login));
    EXPECT_TRUE(views().chatText.startsWith(logBefore));
    alarm().Ring();
    socket->changeState(Socket::kConnected);
    EXPECT_EQ(takeSent(), loginWithToken());
    receive(Message({"loginok", "1", "ann", "0", "", "0", kOffer}));
    receive(Message({"news", "motd"}) + Message({"plainmsg", "Welcome back", "0"}));
    // The rooms it was in, joined again.
    EXPECT_EQ(takeSent(), Message({"FEATURES", "playerdelta", "rooms", "restart"}) + Message({"JOINROOM", "chess"}));
    EXPECT_TRUE(takeLineTexts().contains(u"Logged in again."_s));
    EXPECT_TRUE(views().chatText.startsWith(logBefore));
    EXPECT_FALSE(shown(lobby::Window::Login));
    EXPECT_EQ(boxes(), 0);
    EXPECT_FALSE(reconnect.Trying());
  }
}

class RestartFailure;

struct Failure {
  const char* name;
  void (RestartFailure::*server)();  // what comes of the try
};

// The try that does not come back: the preference's tries, or the notice.
class RestartFailure : public RestartRide, public testing::WithParamInterface<Failure> {
 public:
  void refuseConnect() { socket->changeState(Socket::kError); }
  void refuseLogin() {
    socket->changeState(Socket::kConnected);
    receive(Message({"alertmsg", "Wrong user name or password."}));
  }
  void neverAnswer() {
    socket->changeState(Socket::kConnected);
    alarm().Ring();  // the login's time is over
  }
};

TEST_P(RestartFailure, FallsBackToReconnectOrTheNotice) {
  for (const bool reconnectOn : {false, true}) {
    SCOPED_TRACE(reconnectOn);
    Preferences::Write(Preferences::Flag::Reconnect, reconnectOn);
    socket->changeState(Socket::kConnected);
    logIn();
    receive(Message({"restarting", "3", kToken}));
    takeLineTexts();
    socket->connectAtOnce = false;
    alarm().Ring();
    (this->*GetParam().server)();
    socket->connectAtOnce = true;
    takeSent();
    EXPECT_EQ(boxes(), 0);
    EXPECT_FALSE(shown(lobby::Window::Login));
    if (reconnectOn) {
      EXPECT_EQ(takeLineTexts(), QStringList{u"Logging in again in 2 seconds (try 1)..."_s});
      alarm().Ring();
      socket->changeState(Socket::kConnected);
      // The token was for one login: the password now.
      EXPECT_EQ(takeSent(), "ann" + Wire::Login("ann", "pw ann"));
      receive(Message({"loginok", "1"}));
      EXPECT_FALSE(reconnect.Trying());
    } else {
      EXPECT_EQ(takeLineTexts(), QStringList{features::ConnectionNotice::Text()});
      EXPECT_FALSE(reconnect.Trying());
      EXPECT_EQ(alarm().delay, -1);
    }
    takeSent();
    takeLineTexts();
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RestartFailure,
                         testing::Values(Failure{"ConnectRefused", &RestartFailure::refuseConnect},
                                         Failure{"TokenRefused", &RestartFailure::refuseLogin},
                                         Failure{"NoAnswer", &RestartFailure::neverAnswer}),
                         [](const auto& p) { return std::string(p.param.name); });

// What a server may put in the seconds field: read as 1 to 30, the longest
// wait when it is no number at all. A session that is not logged in has
// nothing to ride through.
TEST_F(RestartRide, TheWaitIsOneToThirtySeconds) {
  const std::pair<QByteArray, int> rows[] = {{"1", 1}, {"30", 30}, {"0", 1}, {"-4", 1}, {"31", 30}, {"soon", 30}, {"", 30}};
  socket->changeState(Socket::kConnected);
  receive(Message({"restarting", "5", kToken}));
  EXPECT_EQ(alarm().delay, -1);
  for (const auto& [field, seconds] : rows) {
    SCOPED_TRACE(field.data());
    socket->changeState(Socket::kConnected);
    logIn();
    receive(Message({"restarting", field, kToken}));
    EXPECT_EQ(alarm().delay, seconds * 1000 + jitter);
    reconnect.Stop();
  }
}

}  // namespace
