#include "server/net/Connection.h"

#include "core/Ansi.h"

#include <QSslSocket>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace lobbyd {

namespace {
constexpr char kTlsHandshakeRecord = 0x16;
}

Connection::Connection(QTcpSocket* socket, const ConnectionLimits& limits, const Clock& clock, QObject* parent,
                       std::optional<QSslConfiguration> tls)
    : QObject(parent),
      socket_(socket),
      tlsSocket_(tls ? qobject_cast<QSslSocket*>(socket) : nullptr),
      tls_(std::move(tls)),
      mode_(tlsSocket_ ? Mode::Undecided : Mode::Plain),
      limits_(limits),
      clock_(clock),
      openedAtMs_(clock.nowMs()) {
  socket_->setParent(this);
  // Chat lines are small and wanted now, not batched by Nagle's algorithm.
  socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  EnableKeepAlive(*socket_);
  socket_->setReadBufferSize(limits_.readBufferBytes);
  address_ = socket_->peerAddress().toString();
  peer_ = address_ + u':' + QString::number(socket_->peerPort());
  connect(socket_, &QTcpSocket::readyRead, this, &Connection::readAvailable);
  connect(socket_, &QTcpSocket::disconnected, this, [this] {
    // Whatever arrived just before the peer hung up still counts: a client
    // closes right after sending an account request.
    peerGone_ = true;
    readAvailable();
  });
  if (tlsSocket_) {
    connect(tlsSocket_, &QSslSocket::encrypted, this, &Connection::readAvailable);
    connect(tlsSocket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
      if (mode_ != Mode::Tls || tlsSocket_->isEncrypted() || closing_) return;
      if (error != QAbstractSocket::RemoteHostClosedError) emit handshakeFailed(tlsSocket_->errorString());
      cutOff(QStringLiteral("TLS handshake failed"));
    });
  }
  closeTimer_.setSingleShot(true);
  connect(&closeTimer_, &QTimer::timeout, this, [this] { cutOff(QStringLiteral("did not close in time")); });
  // Handed over after a PROXY header: what came with it raises no readyRead.
  if (socket_->bytesAvailable() > 0 || socket_->state() != QAbstractSocket::ConnectedState) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          peerGone_ = peerGone_ || socket_->state() != QAbstractSocket::ConnectedState;
          readAvailable();
        },
        Qt::QueuedConnection);
  }
}

void Connection::setClient(const QHostAddress& address, quint16 port) {
  address_ = address.toString();
  peer_ = address_ + u':' + QString::number(port);
}

Connection::~Connection() { socket_->disconnect(this); }

bool Connection::encrypted() const { return tlsSocket_ && tlsSocket_->isEncrypted(); }

bool Connection::stalled(qint64 nowMs) const {
  return unfinishedSinceMs_ >= 0 && nowMs - unfinishedSinceMs_ >= limits_.unfinishedTimeoutMs;
}

void Connection::send(const QByteArray& message) {
  if (closing_) return;
  if (traffic_) {
    ++traffic_->messagesOut;
    traffic_->bytesOut += quint64(message.size());
  }
  socket_->write(message);
  const qint64 queued = socket_->bytesToWrite() + (tlsSocket_ ? tlsSocket_->encryptedBytesToWrite() : 0);
  if (queued > limits_.maxQueuedOutputBytes) cutOff(QStringLiteral("not reading what it is sent"));
}

void Connection::closeAfterSending() {
  if (closing_) return;
  closing_ = true;
  closeReason_ = QStringLiteral("closed by server");
  closeTimer_.start(limits_.closeGraceMs);
  socket_->disconnectFromHost();
  if (socket_->state() == QAbstractSocket::UnconnectedState) finish(closeReason_);
}

void Connection::abort(const QString& reason) { cutOff(reason); }

void Connection::readAvailable() {
  if (!decideMode()) {
    if (peerGone_) finish(closeReason_);
    return;
  }
  // A slice is already queued: it reads what has come meanwhile.
  if (!sliceQueued_) handleSlice();
}

bool Connection::decideMode() {
  if (mode_ == Mode::Tls) return tlsSocket_->isEncrypted();
  if (mode_ == Mode::Plain) return true;
  // Peeked, not read: the handshake reads the ClientHello itself.
  char first = 0;
  if (tlsSocket_->peek(&first, 1) != 1) return false;
  if (first != kTlsHandshakeRecord) {
    mode_ = Mode::Plain;
    return true;
  }
  mode_ = Mode::Tls;
  tlsSocket_->setSslConfiguration(*tls_);
  tlsSocket_->startServerEncryption();
  return false;
}

void Connection::handleSlice() {
  sliceQueued_ = false;
  int handled = 0;
  while (!closing_) {
    // Decoded before anything can touch the framer again.
    const std::optional<QByteArrayView> message = framer_.next();
    if (!message) {
      if (framer_.unterminatedSize() > limits_.maxMessageBytes) return cutOff(QStringLiteral("message too long"));
      if (socket_->bytesAvailable() <= 0) break;
      framer_.append(socket_->read(16 * 1024));
      continue;
    }
    if (message->size() > limits_.maxMessageBytes) return cutOff(QStringLiteral("message too long"));
    if (message->isEmpty()) continue;
    if (traffic_) ++traffic_->messagesIn;
    emit messageReceived(Framing::SplitFields(Ansi::decode(*message)));
    if (++handled == limits_.messagesPerSlice) {
      sliceQueued_ = true;
      QMetaObject::invokeMethod(this, &Connection::handleSlice, Qt::QueuedConnection);
      return noteUnfinished();
    }
  }
  noteUnfinished();
  if (peerGone_) finish(closeReason_);
}

void Connection::noteUnfinished() {
  if (framer_.unterminatedSize() == 0)
    unfinishedSinceMs_ = -1;
  else if (unfinishedSinceMs_ < 0)
    unfinishedSinceMs_ = clock_.nowMs();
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

void EnableKeepAlive(QTcpSocket& socket) {
  socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
  const qintptr fd = socket.socketDescriptor();
  if (fd < 0) return;
  const int idleS = 60, intervalS = 20, probes = 5;
  setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPIDLE, &idleS, sizeof idleS);
  setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPINTVL, &intervalS, sizeof intervalS);
  setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

}  // namespace lobbyd
