/*
 * Relays each incoming connection to the server through a pair of sockets, adding the bytes of
 * each direction to a record that all connections share.
 */
#include "WireRecorder.h"

#include <QTcpSocket>

WireRecorder::WireRecorder(int serverPort) : serverPort_(serverPort) { listen(QHostAddress::LocalHost, 0); }

void WireRecorder::incomingConnection(qintptr descriptor) {
  auto* client = new QTcpSocket(this);
  auto* server = new QTcpSocket(this);
  if (!client->setSocketDescriptor(descriptor)) return client->deleteLater(), server->deleteLater();
  const auto pass = [](QTcpSocket* from, QTcpSocket* to, QByteArray& record) {
    connect(from, &QTcpSocket::readyRead, to, [from, to, &record] {
      const QByteArray bytes = from->readAll();
      record += bytes;
      to->write(bytes);
    });
    connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
  };
  // What the client sends before the server is reached waits in its socket.
  connect(server, &QTcpSocket::connected, this, [=, this] {
    pass(client, server, sent_);
    pass(server, client, answered_);
    // The readyRead for these bytes was emitted before pass connected to it, so it is raised again
    // here; otherwise they would wait until the client sent more.
    if (client->bytesAvailable() > 0) emit client->readyRead();
  });
  server->connectToHost(QHostAddress::LocalHost, quint16(serverPort_));
}
