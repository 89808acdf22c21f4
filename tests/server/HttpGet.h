#pragma once

#include "support/WaitUntil.h"

#include <QByteArray>
#include <QTcpSocket>

// One HTTP/1.0 request on a plain loopback socket, the answer read until the
// server closes; status 0 when none came.
struct HttpAnswer {
  int status = 0;
  QByteArray head;  // the status line and headers
  QByteArray body;
};

// From `from` when it is given (the server counts connections per address).
inline HttpAnswer httpRequest(quint16 port, QByteArrayView method, QByteArrayView path,
                              const QHostAddress& to = QHostAddress(QHostAddress::LocalHost),
                              const QHostAddress& from = QHostAddress()) {
  QTcpSocket socket;
  if (!from.isNull()) socket.bind(from);
  socket.connectToHost(to, port);
  QByteArray received;
  socket.write(method.toByteArray() + ' ' + path.toByteArray() + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
  waitUntil(
      [&] {
        received += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
      },
      10000);
  received += socket.readAll();
  HttpAnswer answer;
  const qsizetype split = received.indexOf("\r\n\r\n");
  if (!received.startsWith("HTTP/1.") || split < 0) return answer;
  answer.head = received.first(split);
  answer.body = received.sliced(split + 4);
  answer.status = answer.head.mid(9, 3).toInt();
  return answer;
}

inline HttpAnswer httpGet(quint16 port, QByteArrayView path) { return httpRequest(port, "GET", path); }
