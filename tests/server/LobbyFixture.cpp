/*
 * Drives a real lobby server over loopback sockets for the tests. LobbyTest opens a database,
 * starts the server on a port picked by the system and creates accounts; TestClient sends raw
 * bytes and cuts the incoming stream into messages. The waits go through pumpUntil, and bytes that
 * have been read but not yet asked for stay in the client's buffer. Messages are consumed in
 * order, so a test has to read past what its setup caused before it checks a reply.
 */
#include "LobbyFixture.h"

#include "core/BuildSettings.h"

TestClient::TestClient(quint16 port, const QHostAddress& from) {
  socket_.bind(from, 0);
  socket_.connectToHost(QHostAddress::LocalHost, port);
  // A refused newcomer may be closed again before it ever looks.
  pumpUntil([this] {
    return socket_.state() == QAbstractSocket::ConnectedState || socket_.state() == QAbstractSocket::UnconnectedState;
  });
}

void TestClient::send(const QByteArray& bytes) {
  socket_.write(bytes);
  socket_.flush();
}

// A message ends with the byte 0xED. One read may bring several messages or part of one, so what
// follows the first terminator stays buffered: from "a\xED" and "b" the call returns "a\xED" and
// keeps "b" for the next one.
QByteArray TestClient::next(int timeoutMs) {
  pumpUntil(
      [this] {
        buffer_ += socket_.readAll();
        return buffer_.contains('\xED');
      },
      timeoutMs);
  const qsizetype end = buffer_.indexOf('\xED');
  if (end < 0) return {};
  const QByteArray message = buffer_.first(end + 1);
  buffer_.remove(0, end + 1);
  return message;
}

QByteArray TestClient::nextWith(QByteArrayView keyword) {
  // The zero byte after the keyword keeps a longer keyword with the same start from matching.
  const QByteArray prefix = keyword.toByteArray() + '\0';
  // Skipped messages are lost to later calls. The timeout applies to each message, so a steady
  // stream of others can make the whole wait longer.
  for (QByteArray m = next(); !m.isEmpty(); m = next()) {
    if (m.startsWith(prefix)) return m;
  }
  return {};
}

bool TestClient::waitClosed() {
  return pumpUntil([this] {
    // Keeps the last bytes sent before the close, so an alert can still be read afterwards.
    buffer_ += socket_.readAll();
    return socket_.state() == QAbstractSocket::UnconnectedState;
  });
}

void LobbyTest::SetUp() {
  if (db_.skipReason()) GTEST_SKIP() << db_.skipReason()->toStdString();
  ASSERT_FALSE(db_.error()) << db_.error()->toStdString();
  lobbyd::ServerConfig config;
  config.databasePath = databaseTarget();
  config.clock = clock_;
  config.hashCost = lobbyd::HashCost::minimum();
  config.onlineListDelayMs = 0;
  config.logSink = [this](const QString& line) { logLines.append(line); };
  // Runs after the defaults and before the server is built, so a derived fixture's settings win
  // and take effect.
  configure(config);
  server_ = std::make_unique<lobbyd::Server>(config);
  QString error;
  ASSERT_TRUE(server_->start(QHostAddress::LocalHost, 0, &error)) << error.toStdString() << "\n"
                                                                  << logLines.join(u'\n').toStdString();
}

void LobbyTest::createAccount(const QString& name, const QString& password, int level) {
  QByteArray hash;
  // The hash arrives through a callback, which writes to a local variable; the wait below must see
  // it before this function goes on.
  server_->hasher().hash(password, server_.get(), [&hash](const QByteArray& h) { hash = h; });
  ASSERT_TRUE(pumpUntil([&hash] { return !hash.isEmpty(); }));
  ASSERT_EQ(server_->accounts().create(name, hash, {}, QDate(2026, 12, 1)), lobbyd::Accounts::Created::Yes);
  if (level) {
    ASSERT_TRUE(server_->accounts().setLevel(name, level));
  }
}

QByteArray LobbyTest::loginBytes(QByteArrayView bare, QByteArrayView name, QByteArrayView password) {
  // The bare name has no terminator and runs straight into the login keyword.
  return bare.toByteArray() + wire({"logination", name, password, "1", "0", "0", BuildSettings::kClientId1,
                                    BuildSettings::kClientId2, BuildSettings::kClientId3, BuildSettings::kClientId4});
}

std::unique_ptr<TestClient> LobbyTest::logIn(const QString& name, const QString& password) {
  auto client = connect();
  client->send(loginBytes(name.toLatin1(), name.toLatin1(), password.toLatin1()));
  EXPECT_FALSE(client->nextWith("onlinelist").isEmpty()) << "no welcome for " << name.toStdString();
  return client;
}

// Logging in one after the other gives alice index 1 and bob index 2, which many expected messages
// contain.
void LobbyTest::twoPlayers(int aliceLevel, int bobLevel) {
  createAccount(QStringLiteral("alice"), QStringLiteral("pw"), aliceLevel);
  createAccount(QStringLiteral("bob"), QStringLiteral("pw"), bobLevel);
  alice = logIn(QStringLiteral("alice"));
  bob = logIn(QStringLiteral("bob"));
  // Alice hears of bob's arrival.
  ASSERT_EQ(alice->nextWith("onlinelist"), wire({"onlinelist", "2", "alice", "1", "bob", "2"}));
}

void LobbyTest::expectQuiet() {
  // The line goes to both players, so anything sent earlier would be read in its place and fail
  // the comparison.
  alice->send(wire({"saymsg", "sync"}));
  const QByteArray line = wire({"saymsg", "alice: sync", "15"});
  EXPECT_EQ(alice->next(), line);
  EXPECT_EQ(bob->next(), line);
}
