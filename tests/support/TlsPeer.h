#pragma once

#include "TestCertificates.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSslSocket>
#include <QTcpServer>

// A lobby server stand-in on 127.0.0.1 that speaks TLS from the first byte
// with the given certificate, and records what arrives, decrypted.
class TlsPeer : public QTcpServer {
 public:
  explicit TlsPeer(const TestCertificates::Identity& identity);
  ~TlsPeer() override;

  int port() const { return serverPort(); }
  int handshakes() const { return handshakes_; }
  int connectionCount() const { return connections_; }
  const QByteArray& received() const { return received_; }
  // Pumps the event loop until `size` decrypted bytes have arrived.
  bool waitForReceived(qsizetype size, int timeoutMs = 5000);
  void send(const QByteArray& bytes);
  QString negotiatedProtocol() const;

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  TestCertificates::Identity identity_;
  QList<QPointer<QSslSocket>> clients_;
  QByteArray received_;
  int handshakes_ = 0;
  int connections_ = 0;
};
