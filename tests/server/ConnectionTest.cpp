/*
 * Checks how bytes from a socket become messages and what happens at the limits: oversized
 * messages, too many connections, input split or joined at odd places, a client that does not
 * read, and long batches. The lobby cases run against the fixture's server, with some limits
 * lowered in configure. The Connection cases use a ConnectionPair instead, with no lobby behind
 * it. Both kinds need the event loop to run before a write has an effect, so state is waited for
 * with pumpUntil or by reading a reply.
 */
#include "FakeClock.h"
#include "LobbyFixture.h"
#include "server/net/Connection.h"

#include <QCoreApplication>
#include <QTcpServer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

using namespace Qt::StringLiterals;

namespace {

class SmallLimits : public LobbyTest {
  void configure(lobbyd::ServerConfig& config) override {
    config.limits.maxMessageBytes = 1024;
    config.maxConnections = 3;
  }
};

TEST_F(SmallLimits, AMessageTooLongEndsTheConnection) {
  // Two ways past 1024 bytes: 2000 bytes that never end a message, and a message that does end but
  // whose text alone is 1500 bytes.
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
  // The server learns of the close only through its event loop. A login sent before the count
  // drops to 2 could meet the same full lobby as d.
  ASSERT_TRUE(pumpUntil([this] { return server().lobby().connectionCount() == 2; }));
  createAccount(u"alice"_s);
  logIn(u"alice"_s);
}

TEST_F(LobbyTest, MessagesArrivingInPiecesAndTogetherAreEachHandled) {
  createAccount(u"alice"_s);
  auto client = connect();
  const QByteArray login = loginBytes("alice", "alice", "pw");
  // Running the event loop after each seven-byte piece lets the server read it alone, so the login
  // must be put together from several reads. The last piece may be shorter.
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
  // Byte 80 is the euro sign in Windows-1252. Neither E9 nor 80 is valid UTF-8 where it stands, so
  // a server decoding UTF-8 would not echo the same bytes.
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
  // Stops as soon as the connection count changes. The 2000 rounds bound the test if that never
  // happens.
  for (int round = 0; round < 2000 && server().lobby().connectionCount() == before; ++round) {
    stalled.write(requests);
    pumpUntil([] { return false; }, 5);
  }
  EXPECT_LT(server().lobby().connectionCount(), before);
  EXPECT_EQ(logLines.filter(u"logout carl (not reading what it is sent)"_s).size(), 1);
  // Everyone else sees him go and carries on.
  const QByteArray withoutCarl = wire({"onlinelist", "2", "alice", "1", "bob", "2"});
  for (TestClient* c : {alice.get(), bob.get()}) {
    QByteArray list;
    // Older lists, such as the one that still has Carl in it, may come first and are passed over.
    // An empty result means nothing more arrived; it ends the loop and fails the check below.
    while (!(list = c->nextWith("onlinelist")).isEmpty() && list != withoutCarl) {
    }
    EXPECT_EQ(list, withoutCarl);
  }
  expectQuiet();
}

}  // namespace

namespace {

// One end of a loopback pair held by a Connection, the other a plain socket.
struct ConnectionPair {
  QTcpServer listener;
  QTcpSocket peer;
  FakeClock clock;
  // Declared last and so destroyed first, while the clock it was given still exists.
  std::unique_ptr<lobbyd::Connection> connection;

  explicit ConnectionPair(lobbyd::ConnectionLimits limits) {
    listener.listen(QHostAddress::LocalHost, 0);
    peer.connectToHost(QHostAddress::LocalHost, listener.serverPort());
    pumpUntil([this] { return listener.hasPendingConnections(); });
    connection = std::make_unique<lobbyd::Connection>(listener.nextPendingConnection(), limits, clock);
  }
};

TEST(Connection, ABatchIsHandledInSlicesWithOthersServedBetween) {
  lobbyd::ConnectionLimits limits;
  limits.messagesPerSlice = 2;
  ConnectionPair pair(limits);
  QStringList seen;
  QObject::connect(pair.connection.get(), &lobbyd::Connection::messageReceived, [&seen](const QStringList& f) {
    seen.append(f[0]);
    // Someone else's work, queued while this message is handled.
    if (f[0] == u"m1")
      QMetaObject::invokeMethod(
          qApp, [&seen] { seen.append(u"other"_s); }, Qt::QueuedConnection);
  });
  QByteArray batch;
  for (const char* m : {"m1", "m2", "m3", "m4", "m5"}) batch += wire({m});
  pair.peer.write(batch);
  ASSERT_TRUE(pumpUntil([&seen] { return seen.size() == 6; }));
  // The other work is queued during m1 but runs after m2, where the first slice of two ends.
  // Handling the whole batch in one go would put it last.
  EXPECT_EQ(seen, (QStringList{u"m1"_s, u"m2"_s, u"other"_s, u"m3"_s, u"m4"_s, u"m5"_s}));
}

TEST(Connection, KeepsTcpKeepaliveOnAndNoticesAStalledMessage) {
  ConnectionPair pair({});
  QTcpSocket probe;
  probe.connectToHost(QHostAddress::LocalHost, pair.listener.serverPort());
  ASSERT_TRUE(pumpUntil([&] { return pair.listener.hasPendingConnections(); }));
  // The pair's own accepted socket is held by the Connection, so a second one is accepted here
  // whose options can be read directly.
  QTcpSocket* accepted = pair.listener.nextPendingConnection();
  lobbyd::EnableKeepAlive(*accepted);
  const int fd = int(accepted->socketDescriptor());
  const struct {
    int level;
    int option;
    int value;
  } rows[] = {{SOL_SOCKET, SO_KEEPALIVE, 1},
              {IPPROTO_TCP, TCP_KEEPIDLE, 60},
              {IPPROTO_TCP, TCP_KEEPINTVL, 20},
              {IPPROTO_TCP, TCP_KEEPCNT, 5}};
  for (const auto& r : rows) {
    int value = -1;
    socklen_t size = sizeof value;
    ASSERT_EQ(getsockopt(fd, r.level, r.option, &value, &size), 0);
    EXPECT_EQ(value, r.value) << "option " << r.option;
  }

  // The _ba literal keeps the zero byte between the fields; a plain C string would end there.
  pair.peer.write("saymsg\0unfinis"_ba);
  const qint64 start = pair.clock.nowMs();
  // The clock stands still, so the half message is dated exactly start, and the limit falls
  // between 59,999 and 60,000 ms. The pump only waits for the bytes to arrive.
  ASSERT_TRUE(pumpUntil([&] { return pair.connection->stalled(start + 60'000); }));
  EXPECT_FALSE(pair.connection->stalled(start + 59'999));
  pair.peer.write("hed\xED"_ba);
  EXPECT_TRUE(pumpUntil([&] { return !pair.connection->stalled(start + 60'000); }));
}

}  // namespace
