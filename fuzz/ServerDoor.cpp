#include "ServerDoor.h"

#include "core/BuildSettings.h"
#include "server/FakeClock.h"
#include "server/Server.h"
#include "server/net/Certificates.h"
#include "server/net/TlsCredentials.h"
#include "server/ops/HealthAndMetrics.h"
#include "support/Wire.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

using namespace Qt::StringLiterals;

const QByteArray kName = "fuzzer", kPassword = "pw";

[[noreturn]] void Fail(const char* what) {
  fprintf(stderr, "%s\n", what);
  abort();
}

// Runs the event loop until `done` or the time is up: the server, the
// client's socket and the answers of the password threads all come through it.
template <class Done>
void Pump(int ms, Done done) {
  QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

QByteArray LoginBytes() {
  return kName + Wire::Message({"logination", kName, kPassword, "1", "0", "0", BuildSettings::kClientId1,
                                BuildSettings::kClientId2, BuildSettings::kClientId3, BuildSettings::kClientId4});
}

// Sends and waits until the server has read it all and said what it says.
void Exchange(QTcpSocket& socket, QByteArrayView bytes) {
  socket.write(bytes.data(), bytes.size());
  Pump(50, [&] { return socket.bytesToWrite() == 0 || socket.state() != QAbstractSocket::ConnectedState; });
  Pump(5, [] { return false; });
  socket.readAll();
}

}  // namespace

struct ServerDoor::Parts {
  QTemporaryDir folder;
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  bool storeDown = false;
  std::unique_ptr<lobbyd::Server> server;
  std::unique_ptr<lobbyd::HealthAndMetrics> health;
  QByteArray hash;  // of the account's password

  // An input may have deleted it. False while the database is still coming
  // back after an input took it away: that input's login waits for none.
  bool ensureAccount() const {
    const lobbyd::Accounts::Created made =
        server->accounts().create(QString::fromLatin1(kName), hash, {}, QDate(2026, 12, 1));
    return made != lobbyd::Accounts::Created::Failed;
  }
};

const QHostAddress& ServerDoor::Balancer() {
  static const QHostAddress balancer(u"127.0.0.9"_s);
  return balancer;
}

ServerDoor::ServerDoor() : parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  QString error;
  if (!lobbyd::EnsureSelfSignedCertificate(p.folder.path(), &error)) Fail("no certificate for the server");
  const lobbyd::CertificateFiles files = lobbyd::CertificateFilesIn(p.folder.path());
  lobbyd::ServerConfig config;
  config.databasePath = p.folder.filePath(u"lobby.db"_s);
  config.clock = p.clock;
  config.hashCost = lobbyd::HashCost::minimum();
  config.onlineListDelayMs = 0;
  config.tls = lobbyd::LoadTlsCredentials(files.certificate, files.key, &error);
  config.proxyFrom.add(Balancer().toString());
  config.logSink = [](const QString&) {};
  config.storeOutage = [&p] { return p.storeDown; };
  p.server = std::make_unique<lobbyd::Server>(config);
  if (!config.tls || !p.server->start(QHostAddress::LocalHost, 0, &error)) Fail("the server did not start");
  p.health = std::make_unique<lobbyd::HealthAndMetrics>(*p.server);
  if (!p.health->listen(QHostAddress::LocalHost, 0, &error)) Fail("the health port did not open");
  p.server->hasher().hash(QString::fromLatin1(kPassword), p.server.get(), [&p](const QByteArray& h) { p.hash = h; });
  Pump(10000, [&] { return !p.hash.isEmpty(); });
  if (!p.ensureAccount()) Fail("no account to log in with");
}

ServerDoor::~ServerDoor() = default;

void ServerDoor::setStoreDown(bool down) { parts_->storeDown = down; }

void ServerDoor::toLobby(QByteArrayView bytes, const QHostAddress& from, bool loggedIn) {
  Parts& p = *parts_;
  p.clock->advance(60'000);
  p.server->housekeeping();
  QTcpSocket socket;
  socket.bind(from);
  socket.connectToHost(QHostAddress::LocalHost, p.server->port());
  Pump(1000, [&] { return socket.state() == QAbstractSocket::ConnectedState; });
  if (loggedIn && p.ensureAccount()) {
    socket.write(LoginBytes());
    QByteArray welcome;
    Pump(2000, [&] {
      welcome += socket.readAll();
      return welcome.contains("onlinelist") || welcome.contains("alertmsg") || welcome.contains("plainmsg") ||
             socket.state() != QAbstractSocket::ConnectedState;
    });
  }
  Exchange(socket, bytes);
  socket.abort();
  // Gone from the lobby before the next input logs in under the same name.
  Pump(1000, [&] { return p.server->lobby().connectionCount() == 0; });
}

void ServerDoor::toHealthPort(QByteArrayView bytes) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, parts_->health->port());
  Pump(1000, [&] { return socket.state() == QAbstractSocket::ConnectedState; });
  Exchange(socket, bytes);
  // Half-closed, the port answers what it has whole and closes: no request
  // is still being answered when the next input (or the leak check) runs.
  ::shutdown(int(socket.socketDescriptor()), SHUT_WR);
  Pump(1000, [&] {
    socket.readAll();
    return socket.state() == QAbstractSocket::UnconnectedState;
  });
  socket.abort();
}

namespace {
// Never destroyed, as the application it runs in: torn down after Qt's own
// statics at exit, the database driver crashes.
ServerDoor* door = nullptr;
}  // namespace

ServerDoor& Door() { return *door; }

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  new QCoreApplication(*argc, *argv);
  fuzz::door = new fuzz::ServerDoor;
  return 0;
}
