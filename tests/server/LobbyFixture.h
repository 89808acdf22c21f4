#pragma once

#include "FakeClock.h"
#include "TestDatabase.h"
#include "server/Server.h"
#include "support/WaitUntil.h"
#include "support/Wire.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// What the tests' server offers in loginok's field 6, as the wire has it.
inline constexpr char kOffered[] = "playerdelta rooms history playerbatch";

// The short name these tests give a message as the wire carries it.
inline QByteArray wire(const QList<QByteArrayView>& fields) { return Wire::Message(fields); }

// Names table rows after their `name` member.
template <typename Row>
std::string ParamName(const testing::TestParamInfo<Row>& p) {
  return p.param.name;
}

// waitUntil with the longer default wait these tests were written for.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) { return waitUntil(done, timeoutMs); }

// A hand-made client on a real loopback socket.
class TestClient {
 public:
  // From another loopback address (127.0.0.2, ...) when the test needs a
  // second remote address.
  explicit TestClient(quint16 port, const QHostAddress& from = QHostAddress(QHostAddress::LocalHost));

  void send(const QByteArray& bytes);
  // The next whole message, its terminator included; empty after a timeout.
  QByteArray next(int timeoutMs = 10000);
  // Skips messages until one with this keyword; returns it.
  QByteArray nextWith(QByteArrayView keyword);
  // True when the server closed the connection.
  bool waitClosed();
  bool isConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
  void close() { socket_.abort(); }

 private:
  QTcpSocket socket_;
  QByteArray buffer_;
};

class LobbyTest : public testing::Test {
 protected:
  void SetUp() override;
  // Changes the default configuration before the server starts.
  virtual void configure(lobbyd::ServerConfig&) {}

  lobbyd::Server& server() { return *server_; }
  // Moves the server's clock on and lets it look at what has waited.
  void advance(qint64 ms) {
    clock_->advance(ms);
    server_->housekeeping();
  }
  std::unique_ptr<TestClient> connect(const QHostAddress& from = QHostAddress(QHostAddress::LocalHost)) {
    return std::make_unique<TestClient>(server_->port(), from);
  }

  // The account, created through the store with a cheap hash.
  void createAccount(const QString& name, const QString& password = QStringLiteral("pw"), int level = 0);
  // A logged-in client, its welcome read up to and including the player list.
  std::unique_ptr<TestClient> logIn(const QString& name, const QString& password = QStringLiteral("pw"));
  // Two players at the given levels, logged in, both past the lists.
  void twoPlayers(int aliceLevel, int bobLevel = 0);
  // Alice says "sync": both hear it next, so nothing else came before.
  void expectQuiet();

  static QByteArray loginBytes(QByteArrayView bare, QByteArrayView name, QByteArrayView password);

 public:
  // The bare name, then the login message with the same name.
  static QByteArray loginBytesFor(QByteArrayView name, QByteArrayView password) {
    return loginBytes(name, name, password);
  }

 protected:
  // The file path or PostgreSQL URI the server's --db would name.
  QString databaseTarget() const { return db_.target(); }
  bool postgres() const { return db_.postgres(); }

  QStringList logLines;
  std::unique_ptr<TestClient> alice;
  std::unique_ptr<TestClient> bob;

 private:
  TestDatabase db_;
  std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
  std::unique_ptr<lobbyd::Server> server_;
};
