#include "LobbyFixture.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

class SmallLimits : public LobbyTest {
  void configure(lobbyd::ServerConfig& config) override {
    config.limits.maxMessageBytes = 1024;
    config.maxConnections = 3;
  }
};

TEST_F(SmallLimits, AMessageTooLongEndsTheConnection) {
  for (const QByteArray& flood : {QByteArray(2000, 'x'), wire({"saymsg", QByteArray(1500, 'y')})}) {
    auto client = connect();
    client->send(flood);
    EXPECT_TRUE(client->waitClosed());
  }
  EXPECT_TRUE(pumpUntil([this] { return server().lobby().connectionCount() == 0; }));
}

TEST_F(SmallLimits, BeyondTheCapANewcomerIsToldAndClosed) {
  auto a = connect();
  auto b = connect();
  auto c = connect();
  ASSERT_TRUE(pumpUntil([this] { return server().lobby().connectionCount() == 3; }));
  auto d = connect();
  EXPECT_EQ(d->next(), wire({"alertmsg", "The lobby is full. Please try again later."}));
  EXPECT_TRUE(d->waitClosed());
  a->close();
  ASSERT_TRUE(pumpUntil([this] { return server().lobby().connectionCount() == 2; }));
  createAccount(u"alice"_s);
  logIn(u"alice"_s);
}

TEST_F(LobbyTest, MessagesArrivingInPiecesAndTogetherAreEachHandled) {
  createAccount(u"alice"_s);
  auto client = connect();
  const QByteArray login = loginBytes("alice", "alice", "pw");
  for (qsizetype i = 0; i < login.size(); i += 7) {
    client->send(login.mid(i, 7));
    QCoreApplication::processEvents();
  }
  client->nextWith("onlinelist");
  // Empty messages are skipped; keywords match in any case.
  client->send("\xED\xED"_ba + wire({"SayMsg", "one"}) + wire({"saymsg", "two"}));
  EXPECT_EQ(client->next(), wire({"saymsg", "alice: one", "15"}));
  EXPECT_EQ(client->next(), wire({"saymsg", "alice: two", "15"}));
}

TEST_F(LobbyTest, TextTravelsAsWindows1252) {
  createAccount(u"alice"_s);
  auto client = logIn(u"alice"_s);
  client->send(wire({"saymsg", "caf\xE9 \x80"}));
  EXPECT_EQ(client->next(), wire({"saymsg", "alice: caf\xE9 \x80", "15"}));
  EXPECT_EQ(server().lobby().findOnline(u"ALICE"_s)->name, u"alice"_s);
}

}  // namespace

namespace {

class SmallBacklog : public LobbyTest {
  void configure(lobbyd::ServerConfig& config) override {
    config.limits.maxQueuedOutputBytes = 64 * 1024;
    config.requests.refillMs = 0;  // no request budget: the answers must pile up
  }
};

TEST_F(SmallBacklog, AClientThatStopsReadingIsCutOff) {
  twoPlayers(0);
  createAccount(u"carl"_s);
  // Carl's socket takes nothing more from the system once one byte waits,
  // so the server's answers to his requests pile up.
  QTcpSocket stalled;
  stalled.setReadBufferSize(1);
  stalled.connectToHost(QHostAddress::LocalHost, server().port());
  ASSERT_TRUE(pumpUntil([&] { return stalled.state() == QAbstractSocket::ConnectedState; }));
  stalled.write(loginBytes("carl", "carl", "pw"));
  QByteArray requests;
  for (int i = 0; i < 2000; ++i) requests += wire({"GAMESLIST"});
  const int before = server().lobby().connectionCount();
  for (int round = 0; round < 500 && server().lobby().connectionCount() == before; ++round) {
    stalled.write(requests);
    pumpUntil([] { return false; }, 5);
  }
  EXPECT_LT(server().lobby().connectionCount(), before);
  EXPECT_EQ(logLines.filter(u"logout carl (not reading what it is sent)"_s).size(), 1);
  // Everyone else sees him go and carries on.
  const QByteArray withoutCarl = wire({"onlinelist", "2", "alice", "1", "bob", "2"});
  for (TestClient* c : {alice.get(), bob.get()}) {
    QByteArray list;
    while (!(list = c->nextWith("onlinelist")).isEmpty() && list != withoutCarl) {
    }
    EXPECT_EQ(list, withoutCarl);
  }
  expectQuiet();
}

}  // namespace
