/*
 * Plays the far end of a TCP connection: it gathers what its clients send in one buffer and can
 * answer by script. The work is done in signal handlers, so new bytes show only once events are
 * processed. Sending and disconnecting concern the newest client.
 */
#include "LoopbackPeer.h"

#include <QCoreApplication>

#include <utility>

LoopbackPeer::LoopbackPeer() {
  // Port 0 lets the system pick a free one, which port() then reports.
  server_.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
    while (QTcpSocket* client = server_.nextPendingConnection()) {
      clients_.append(client);
      QObject::connect(client, &QTcpSocket::readyRead, client, [this, client] {
        received_ += client->readAll();
        // The whole buffer is compared, so a request split over several reads still matches.
        if (!answer || !received_.endsWith(answer->to)) return;
        if (!answer->with.isEmpty()) send(answer->with);
        if (answer->thenClose) disconnectClient();
      });
    }
  });
}

LoopbackPeer::~LoopbackPeer() {
  for (const auto& client : clients_) {
    if (client) client->abort();
  }
}

int LoopbackPeer::port() const { return server_.serverPort(); }

const QByteArray& LoopbackPeer::received() {
  QCoreApplication::processEvents();
  return received_;
}

QByteArray LoopbackPeer::takeReceived() {
  QCoreApplication::processEvents();
  return std::exchange(received_, {});
}

bool LoopbackPeer::waitForReceived(qsizetype size, int timeoutMs) {
  return waitUntil([&] { return received_.size() >= size; }, timeoutMs);
}

void LoopbackPeer::waitUntilQuiet(int quietMs) {
  // No size equals -1, so even an empty buffer is watched for one quiet spell.
  qsizetype seen = -1;
  while (seen != received_.size()) {
    seen = received_.size();
    waitUntil([&] { return received_.size() != seen; }, quietMs);
  }
}

bool LoopbackPeer::waitForClient(int timeoutMs) {
  return waitUntil([&] { return hasClient(); }, timeoutMs);
}

void LoopbackPeer::send(const QByteArray& bytes) {
  if (!hasClient()) return;
  clients_.last()->write(bytes);
  clients_.last()->flush();
}

void LoopbackPeer::disconnectClient() {
  if (hasClient()) clients_.last()->disconnectFromHost();
}
