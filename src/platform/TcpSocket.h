#pragma once

#include "platform/Socket.h"

#include <QTcpSocket>

// Socket on QTcpSocket.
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
  explicit TcpSocket(QObject* parent = nullptr);

  int State() const override;
  void Connect(const QString& host, int port) override;
  void Close() override;
  void SendData(const QString& text) override;
  QByteArray GetData(qint64 maxBytes) override;

 private:
  void scheduleDelivery();
  void deliverPending();

  QTcpSocket socket_;
  bool deliveryScheduled_ = false;
  bool failed_ = false;
};
