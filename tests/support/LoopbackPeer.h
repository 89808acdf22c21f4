#pragma once

#include "support/WaitUntil.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <optional>

// A lobby server stand-in on 127.0.0.1: records every byte a client sends and
// sends scripted bytes back.
class LoopbackPeer {
 public:
  LoopbackPeer();
  ~LoopbackPeer();

  int port() const;
  bool hasClient() const { return !clients_.isEmpty() && clients_.last(); }
  int connectionCount() const { return int(clients_.size()); }

  // Everything received on every connection so far, in arrival order.
  const QByteArray& received();
  // What has arrived so far, emptying the record.
  QByteArray takeReceived();
  // Pumps the event loop until `size` bytes have arrived or the time is up.
  bool waitForReceived(qsizetype size, int timeoutMs = 5000);
  bool waitForClient(int timeoutMs = 5000);
  // Pumps the event loop until nothing more has arrived for quietMs.
  void waitUntilQuiet(int quietMs = 150);
  // Sends to the newest connection and flushes.
  void send(const QByteArray& bytes);
  void disconnectClient();

  // Sent back each time what has arrived ends with `to`, as a server answers
  // a request; the connection is then closed if asked.
  struct Answer {
    QByteArray to;
    QByteArray with;
    bool thenClose = false;
  };
  std::optional<Answer> answer;

 private:
  QTcpServer server_;
  QList<QPointer<QTcpSocket>> clients_;
  QByteArray received_;
};
