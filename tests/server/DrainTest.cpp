// A drain in its phases, and the token a player a restart sends away comes
// back with.
#include "LobbyFixture.h"
#include "server/store/ResumeTokens.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kRestarting = "The server is restarting; please log in again.";

class Drain : public LobbyTest {
 protected:
  void configure(lobbyd::ServerConfig& config) override {
    // Long enough for a line to cross a slow machine in each phase.
    config.drainListenerClosedMs = 1500;
    config.restartCloseGraceMs = 1000;
    config.restartReturnsPerSecond = 2;
  }
  // Logged in, having taken restart (or not), and past every list.
  std::unique_ptr<TestClient> player(const QString& name, bool restart) {
    createAccount(name);
    auto client = logIn(name);
    if (restart) client->send(wire({"FEATURES", "restart"}));
    client->send(wire({"saymsg", "in"}));
    EXPECT_EQ(client->nextWith("saymsg"), wire({"saymsg", (name + u": in"_s).toLatin1(), "15"}));
    return client;
  }
  void startDrain() {
    QObject::connect(&server(), &lobbyd::Server::drained, [this] { drained_ = true; });
    server().drain(QString::fromLatin1(kRestarting));
  }
  bool drained() const { return drained_; }

 private:
  bool drained_ = false;
};

QList<QByteArray> fieldsOf(const QByteArray& message) {
  QList<QByteArray> fields = message.chopped(message.endsWith("\0\xED"_ba) ? 2 : 1).split('\0');
  return fields;
}

TEST_F(Drain, FirstTheBalancerIsToldThenThePlayersThenTheyClose) {
  alice = player(u"alice"_s, true);
  bob = player(u"bob"_s, false);
  EXPECT_EQ(alice->nextWith("saymsg"), wire({"saymsg", "bob: in", "15"}));
  startDrain();
  // Phase one: not ready, not listening, and the lobby goes on.
  EXPECT_FALSE(server().ready());
  EXPECT_FALSE(connect()->isConnected());
  bob->send(wire({"saymsg", "still here"}));
  EXPECT_EQ(alice->nextWith("saymsg"), wire({"saymsg", "bob: still here", "15"}));
  EXPECT_EQ(bob->nextWith("saymsg"), wire({"saymsg", "bob: still here", "15"}));
  EXPECT_TRUE(bob->isConnected());

  // Phase two: who took restart hears when to come back, the others the alert.
  const QList<QByteArray> told = fieldsOf(alice->nextWith("restarting"));
  ASSERT_EQ(told.size(), 3);
  EXPECT_EQ(told[1], "1");
  EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{48}$"_s).match(QString::fromLatin1(told[2])).hasMatch()) << told[2].data();
  EXPECT_EQ(bob->nextWith("alertmsg"), wire({"alertmsg", kRestarting}));
  EXPECT_TRUE(bob->waitClosed());
  EXPECT_TRUE(alice->isConnected());
  EXPECT_FALSE(drained());
  alice->close();
  EXPECT_TRUE(pumpUntil([this] { return drained(); }));
  EXPECT_TRUE(server().cluster().players().isEmpty());
}

// Those who stay past the grace are closed; what they say meanwhile still
// reaches the others.
TEST_F(Drain, PlayersWhoStayAreHeardThenClosed) {
  alice = player(u"alice"_s, true);
  bob = player(u"bob"_s, true);
  startDrain();
  ASSERT_FALSE(alice->nextWith("restarting").isEmpty());
  ASSERT_FALSE(bob->nextWith("restarting").isEmpty());
  alice->send(wire({"saymsg", "see you"}));
  EXPECT_EQ(bob->nextWith("saymsg"), wire({"saymsg", "alice: see you", "15"}));
  EXPECT_TRUE(alice->waitClosed());
  EXPECT_TRUE(bob->waitClosed());
  EXPECT_TRUE(pumpUntil([this] { return drained(); }));
}

// Two a second: five players come back over three seconds, in order.
TEST_F(Drain, ReturnsAreSpreadOverSeconds) {
  std::vector<std::unique_ptr<TestClient>> riders;
  for (const QString& name : {u"ann"_s, u"ben"_s, u"cat"_s, u"dan"_s, u"eve"_s}) riders.push_back(player(name, true));
  startDrain();
  QList<int> seconds;
  QSet<QByteArray> tokens;
  for (auto& rider : riders) {
    const QList<QByteArray> told = fieldsOf(rider->nextWith("restarting"));
    seconds.append(told.value(1).toInt());
    tokens.insert(told.value(2));
  }
  std::sort(seconds.begin(), seconds.end());
  EXPECT_EQ(seconds, (QList<int>{1, 1, 2, 2, 3}));
  EXPECT_EQ(tokens.size(), 5);
}

class Tokens : public LobbyTest {
 protected:
  void configure(lobbyd::ServerConfig& config) override {
    // No password can be checked: only a token gets in.
    config.maxPendingHashes = 0;
  }
  void SetUp() override {
    LobbyTest::SetUp();
    ASSERT_TRUE(store_.open(databaseTarget(), nullptr));
  }
  QString issue(const QString& name) { return lobbyd::ResumeTokens(store_).issue(name); }
  void sql(const QString& statement) { ASSERT_TRUE(store_.run(statement).isActive()); }
  // The login with the token in the field after the identification texts.
  QByteArray loginWith(const QString& name, const QString& token) {
    return loginBytesFor(name.toLatin1(), "not the password").chopped(1) + token.toLatin1() + "\0\xED"_ba;
  }
  QByteArray answer(const QString& name, const QString& token) {
    auto client = connect();
    client->send(loginWith(name, token));
    const QByteArray first = client->next();
    return first.startsWith("alertmsg") ? first : client->nextWith("loginok").first(8);
  }

 private:
  lobbyd::Database store_;
};

const QByteArray kWrong = wire({"alertmsg", "Wrong user name or password."});

TEST_F(Tokens, AValidTokenLogsInOnceWithoutThePassword) {
  createAccount(u"alice"_s);
  createAccount(u"bob"_s);
  auto client = connect();
  client->send(loginBytesFor("alice", "pw"));
  EXPECT_EQ(client->nextWith("alertmsg"), wire({"alertmsg", "The server is busy. Please try again in a moment."}));

  const QString token = issue(u"alice"_s);
  ASSERT_EQ(token.size(), 48);
  EXPECT_EQ(answer(u"ALICE"_s, token).left(8), "loginok\0"_ba.left(8));
  ASSERT_TRUE(pumpUntil([this] { return server().lobby().findOnline(u"alice"_s) != nullptr; }));
  server().lobby().findOnline(u"alice"_s)->connection->abort();
  ASSERT_TRUE(pumpUntil([this] { return server().lobby().onlineCount() == 0; }));

  struct Case {
    const char* name;
    QString account;
    QString token;
  };
  const QString bobs = issue(u"bob"_s);
  const QString expired = issue(u"alice"_s);
  sql(u"UPDATE resume_tokens SET expires_ms = expires_ms - 121000"_s);
  const Case refused[] = {
      {"Used", u"alice"_s, token},
      {"AnotherAccounts", u"alice"_s, bobs},
      {"Expired", u"alice"_s, expired},
      {"Made up", u"alice"_s, QString(48, u'a')},
      {"Short", u"alice"_s, u"abc"_s},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(answer(c.account, c.token), kWrong);
  }
  EXPECT_EQ(server().lobby().onlineCount(), 0);
}

// A wrong token is a wrong password: it counts towards the guess throttle.
class TokenGuesses : public Tokens {
  void configure(lobbyd::ServerConfig& config) override {
    config.guesses.freePerAccount = 1;
    config.guesses.freePerAddress = 100;
  }
};

TEST_F(TokenGuesses, CountAsWrongPasswords) {
  createAccount(u"alice"_s);
  EXPECT_EQ(answer(u"alice"_s, QString(48, u'b')), kWrong);
  EXPECT_EQ(answer(u"alice"_s, QString(48, u'c')), kWrong);
  // The right password now waits its turn behind them, a valid token not.
  auto waiting = connect();
  waiting->send(loginBytesFor("alice", "pw"));
  EXPECT_TRUE(waiting->next(300).isEmpty());
  EXPECT_EQ(answer(u"alice"_s, issue(u"alice"_s)).left(8), "loginok\0"_ba.left(8));
}

}  // namespace
