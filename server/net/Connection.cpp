#include "server/net/Connection.h"

#include "core/Ansi.h"

#include <QTcpSocket>

namespace lobbyd {

Connection::Connection(QTcpSocket* socket, const ConnectionLimits& limits, QObject* parent)
    : QObject(parent), socket_(socket), limits_(limits) {
  socket_->setParent(this);
  // Chat lines are small and wanted now, not batched by Nagle's algorithm.
  socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  peer_ = socket_->peerAddress().toString() + u':' + QString::number(socket_->peerPort());
  connect(socket_, &QTcpSocket::readyRead, this, &Connection::readAvailable);
  connect(socket_, &QTcpSocket::disconnected, this, [this] {
    // Whatever arrived just before the peer hung up still counts: a client
    // closes right after sending an account request.
    readAvailable();
    finish(closeReason_);
  });
  closeTimer_.setSingleShot(true);
  connect(&closeTimer_, &QTimer::timeout, this, [this] { cutOff(QStringLiteral("did not close in time")); });
}

Connection::~Connection() { socket_->disconnect(this); }

void Connection::send(const QByteArray& message) {
  if (closing_) return;
  socket_->write(message);
  if (socket_->bytesToWrite() > limits_.maxQueuedOutputBytes) cutOff(QStringLiteral("not reading what it is sent"));
}

void Connection::closeAfterSending() {
  if (closing_) return;
  closing_ = true;
  closeReason_ = QStringLiteral("closed by server");
  closeTimer_.start(limits_.closeGraceMs);
  socket_->disconnectFromHost();
  if (socket_->state() == QAbstractSocket::UnconnectedState) finish(closeReason_);
}

void Connection::abort() { cutOff(QStringLiteral("closed by server")); }

void Connection::readAvailable() {
  while (!closing_ && socket_->bytesAvailable() > 0) {
    framer_.append(socket_->read(64 * 1024));
    while (!closing_) {
      // Decoded before anything can touch the framer again.
      const std::optional<QByteArrayView> message = framer_.next();
      if (!message) break;
      if (message->size() > limits_.maxMessageBytes) return cutOff(QStringLiteral("message too long"));
      if (!message->isEmpty()) emit messageReceived(Framing::SplitFields(Ansi::decode(*message)));
    }
    if (framer_.unterminatedSize() > limits_.maxMessageBytes) return cutOff(QStringLiteral("message too long"));
  }
}

void Connection::cutOff(const QString& reason) {
  closing_ = true;
  closeReason_ = reason;
  framer_.clear();
  socket_->abort();
  finish(reason);
}

void Connection::finish(const QString& reason) {
  if (finished_) return;
  finished_ = true;
  closing_ = true;
  closeTimer_.stop();
  QMetaObject::invokeMethod(
      this, [this, reason] { emit closed(reason); }, Qt::QueuedConnection);
}

}  // namespace lobbyd
