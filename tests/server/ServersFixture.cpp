/*
 * Starts several servers on one database and gives tests the means to drive them. SetUp checks
 * that the database can be used, then has startServer add a clock, an outage switch and a server
 * under the same index. Accounts are written through server 0 and serve for logins on the others,
 * so they must exist before logIn.
 */
#include "ServersFixture.h"

using namespace Qt::StringLiterals;

void ServersFixture::SetUp() {
  if (db_.skipReason()) GTEST_SKIP() << db_.skipReason()->toStdString();
  ASSERT_FALSE(db_.error()) << db_.error()->toStdString();
  for (int i = 0; i < serverCount(); ++i) {
    startServer();
    // A failed ASSERT in startServer returns from there only, so the loop has to look for it.
    if (HasFatalFailure()) return;
  }
}

void ServersFixture::startServer() {
  const int i = int(servers_.size());
  clocks_.push_back(std::make_shared<FakeClock>());
  outages_.push_back(std::make_shared<bool>(false));
  lobbyd::ServerConfig config;
  config.databasePath = db_.target();
  config.clock = clocks_.back();
  config.hashCost = lobbyd::HashCost::minimum();
  config.onlineListDelayMs = 0;
  config.heartbeatMs = 100;
  config.logSink = [this](const QString& line) { logLines.append(line); };
  // The server shares the flag and reads it at each call, so setOutage works while it runs.
  config.storeOutage = [outage = outages_.back()] { return *outage; };
  // After the defaults, so a test can override them, and before the server is built from the
  // config.
  configure(config, i);
  servers_.push_back(std::make_unique<lobbyd::Server>(config));
  QString error;
  ASSERT_TRUE(servers_.back()->start(QHostAddress::LocalHost, 0, &error)) << error.toStdString();
}

void ServersFixture::sql(const QString& statement, std::initializer_list<QVariant> values) {
  // Opened without the outage switch, so it works while the servers are cut off.
  lobbyd::Database other;
  ASSERT_TRUE(other.open(db_.target(), nullptr));
  ASSERT_TRUE(other.run(other.sql(statement), values).isActive())
      << statement.toStdString() << ": " << other.lastError().toStdString();
}

void ServersFixture::createAccount(const QString& name, int level) {
  QByteArray hash;
  server(0).hasher().hash(u"pw"_s, &server(0), [&hash](const QByteArray& h) { hash = h; });
  ASSERT_TRUE(pumpUntil([&hash] { return !hash.isEmpty(); }));
  ASSERT_EQ(server(0).accounts().create(name, hash, {}, QDate(2026, 12, 1)), lobbyd::Accounts::Created::Yes);
  ASSERT_TRUE(server(0).accounts().setLevel(name, level));
}

std::unique_ptr<TestClient> ServersFixture::logIn(int on, const QString& name) {
  auto client = std::make_unique<TestClient>(server(on).port());
  client->send(LobbyTest::loginBytesFor(name.toLatin1(), "pw"));
  EXPECT_FALSE(client->nextWith("onlinelist").isEmpty()) << "no welcome for " << name.toStdString();
  return client;
}

void ServersFixture::twoPlayers(int aliceOn, int aliceLevel, int bobLevel) {
  createAccount(u"alice"_s, aliceLevel);
  createAccount(u"bob"_s, bobLevel);
  alice = logIn(aliceOn, u"alice"_s);
  // Only 0 and 1 work for aliceOn: bob gets the other of the first two servers.
  bob = logIn(1 - aliceOn, u"bob"_s);
  const QByteArray both = wire({"onlinelist", "2", "alice", "1", "bob", "2"});
  // logIn already read alice's first list; this one follows bob's login on the other server.
  ASSERT_EQ(alice->nextWith("onlinelist"), both);
}

void ServersFixture::expectQuiet() {
  alice->send(wire({"saymsg", "sync"}));
  const QByteArray line = wire({"saymsg", "alice: sync", "15"});
  EXPECT_EQ(alice->next(), line);
  EXPECT_EQ(bob->next(), line);
}
