#pragma once

#include "platform/Socket.h"

#include <QList>
#include <QSslCertificate>
#include <QTcpSocket>

#include <memory>
#include <optional>

class QSslSocket;

// Socket on QTcpSocket, or on QSslSocket for a secure connection.
//
// QTcpSocket emits no readyRead while a slot connected to it re-enters the
// event loop, and none afterwards for bytes that came meanwhile. So readyRead
// only schedules a delivery and returns at once; the delivery raises
// DataArrival for whatever has arrived, again until nothing is left. An
// arrival during a modal box or a yield is then delivered nested, as the
// program expects, and nothing waits for the next packet.
class TcpSocket final : public Socket {
  Q_OBJECT
 public:
  // `authorities`: whom a secure connection's certificate may be verified
  // by; none given, the system's store.
  explicit TcpSocket(QObject* parent = nullptr, std::optional<QList<QSslCertificate>> authorities = std::nullopt);
  ~TcpSocket() override;

  int State() const override;
  void Connect(const QString& host, int port) override;
  void ConnectSecurely(const QString& host, int port, const QString& pinnedFingerprint) override;
  void Close() override;
  void SendData(const QString& text) override;
  QByteArray GetData(qint64 maxBytes) override;
  SecureAttempt LastSecureAttempt() const override { return attempt_; }

 private:
  // A plain or a TLS socket for the next attempt; the old one goes.
  void use(bool secure);
  void checkCertificate();
  void secured();
  bool waitingForHandshake() const;
  void scheduleDelivery();
  void deliverPending();

  std::unique_ptr<QTcpSocket> socket_;
  QSslSocket* tls_ = nullptr;  // socket_ itself while secure
  std::optional<QList<QSslCertificate>> authorities_;
  QString pinned_;
  SecureAttempt attempt_;
  bool deliveryScheduled_ = false;
  bool failed_ = false;
};
