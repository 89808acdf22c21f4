#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace lobbyd {

// Reads the PROXY header from a balancer's connection, exactly the header's
// bytes: what follows (a TLS ClientHello, the first message) stays in the
// socket for the connection that takes over. One signal ends it; the
// socket stays the gate's until the receiver takes it as its own child.
class ProxyGate : public QObject {
  Q_OBJECT

 public:
  ProxyGate(QTcpSocket* socket, int timeoutMs, QObject* parent = nullptr);
  ~ProxyGate() override;

  QTcpSocket* socket() const { return socket_; }

 signals:
  // The client the header names; without one (LOCAL, UNKNOWN) the
  // balancer's own address and port.
  void passed(const QHostAddress& client, quint16 port);
  // No valid header, or none in time, or the balancer hung up.
  void refused(const QString& reason);

 private:
  void readHeader();
  void refuse(const QString& reason);

  QTcpSocket* socket_;
  QTimer timeout_;
  bool done_ = false;
};

}  // namespace lobbyd
