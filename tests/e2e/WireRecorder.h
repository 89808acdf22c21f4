#pragma once

#include <QByteArray>
#include <QTcpServer>

// A relay on 127.0.0.1 in front of a server: passes every byte on, both
// ways, and keeps a copy of all of them as they crossed the wire.
class WireRecorder : public QTcpServer {
 public:
  explicit WireRecorder(int serverPort);

  int port() const { return serverPort(); }
  // Client to server, and server to client, over every connection so far.
  const QByteArray& sent() const { return sent_; }
  const QByteArray& answered() const { return answered_; }

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  int serverPort_;
  QByteArray sent_;
  QByteArray answered_;
};
