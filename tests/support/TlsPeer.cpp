/*
 * Listens on a port the system picks and starts the server side of TLS on each accepted connection
 * at once. Decrypted bytes from all connections gather in one record, while sending and the
 * protocol query use the newest connection and do nothing useful once it is gone.
 */
#include "TlsPeer.h"

#include "WaitUntil.h"

TlsPeer::TlsPeer(const TestCertificates::Identity& identity) : identity_(identity) {
  listen(QHostAddress::LocalHost, 0);
}

TlsPeer::~TlsPeer() {
  for (const auto& client : clients_) {
    if (client) client->abort();
  }
}

void TlsPeer::incomingConnection(qintptr descriptor) {
  auto* socket = new QSslSocket(this);
  // A socket that cannot take the descriptor is dropped before it is counted. A connection whose
  // handshake fails still counts in connections_, but not in handshakes_.
  if (!socket->setSocketDescriptor(descriptor)) return socket->deleteLater();
  ++connections_;
  clients_.append(socket);
  socket->setLocalCertificate(identity_.certificate);
  socket->setPrivateKey(identity_.key);
  socket->setPeerVerifyMode(QSslSocket::VerifyNone);
  connect(socket, &QSslSocket::encrypted, this, [this] { ++handshakes_; });
  connect(socket, &QSslSocket::readyRead, this, [this, socket] { received_ += socket->readAll(); });
  socket->startServerEncryption();
}

bool TlsPeer::waitForReceived(qsizetype size, int timeoutMs) {
  return waitUntil([&] { return received_.size() >= size; }, timeoutMs);
}

void TlsPeer::send(const QByteArray& bytes) {
  if (clients_.isEmpty() || !clients_.last()) return;
  clients_.last()->write(bytes);
  clients_.last()->flush();
}

QString TlsPeer::negotiatedProtocol() const {
  if (clients_.isEmpty() || !clients_.last()) return {};
  return clients_.last()->sessionProtocol() == QSsl::TlsV1_3 ? QStringLiteral("TLS 1.3") : QStringLiteral("other");
}
