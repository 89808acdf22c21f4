/*
 * Turns a byte stream into whole messages for the lobby and sends messages back in order, over
 * plain TCP or TLS. Input runs from readAvailable() through decideMode() to handleSlice(), which
 * emits messageReceived() for each message that is not empty. Output goes from send() to write(),
 * or waits in held_ behind a place taken by reserve() until fill() frees it. An ending from either
 * side passes through finish(), which reports it once, and closing_ stops further reading and
 * sending.
 */
#include "server/net/Connection.h"

#include "core/Ansi.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <sys/socket.h>

namespace lobbyd {

namespace {
constexpr char kTlsHandshakeRecord = 0x16;
// A fatal internal_error alert record, sent before any handshake: no
// handshake is run for a newcomer turned away while many others are.
constexpr char kTlsRefusalAlert[] = {0x15, 0x03, 0x03, 0x00, 0x02, 0x02, 0x50};
}

// If tls is given but the socket is no QSslSocket, the cast gives null and the connection is
// plain.
Connection::Connection(QTcpSocket* socket, const ConnectionLimits& limits, const Clock& clock, QObject* parent,
                       std::optional<QSslConfiguration> tls)
    : Connection(new SocketStream(socket), tls ? qobject_cast<QSslSocket*>(socket) : nullptr, limits, clock, parent,
                 std::move(tls)) {
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  EnableKeepAlive(*socket);
  socket->setReadBufferSize(limits_.readBufferBytes);
}

Connection::Connection(Stream* stream, const ConnectionLimits& limits, const Clock& clock, QObject* parent)
    : Connection(stream, nullptr, limits, clock, parent, std::nullopt) {}

Connection::Connection(Stream* stream, QSslSocket* tlsSocket, const ConnectionLimits& limits, const Clock& clock,
                       QObject* parent, std::optional<QSslConfiguration> tls)
    : QObject(parent),
      socket_(stream),
      tlsSocket_(tlsSocket),
      tls_(std::move(tls)),
      mode_(tlsSocket_ ? Mode::Undecided : Mode::Plain),
      limits_(limits),
      clock_(clock),
      openedAtMs_(clock.nowMs()) {
  socket_->setParent(this);
  address_ = socket_->peerAddress().toString();
  peer_ = address_ + u':' + QString::number(socket_->peerPort());
  connect(socket_, &Stream::readyRead, this, &Connection::readAvailable);
  connect(socket_, &Stream::disconnected, this, [this] {
    // Whatever arrived just before the peer hung up still counts: a client
    // closes right after sending an account request.
    peerGone_ = true;
    readAvailable();
  });
  if (tlsSocket_) {
    connect(tlsSocket_, &QSslSocket::encrypted, this, &Connection::readAvailable);
    // Handles only a failure during the handshake. A peer that merely hung up is cut off too, but
    // not reported through handshakeFailed().
    connect(tlsSocket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
      if (mode_ != Mode::Tls || tlsSocket_->isEncrypted() || closing_) return;
      if (error != QAbstractSocket::RemoteHostClosedError) emit handshakeFailed(tlsSocket_->errorString());
      cutOff(QStringLiteral("TLS handshake failed"));
    });
  }
  closeTimer_.setSingleShot(true);
  // One timer serves two waits: while refusal_ is set, the newcomer's first byte or handshake is
  // awaited; otherwise the grace period of closeAfterSending() has run out.
  connect(&closeTimer_, &QTimer::timeout, this, [this] {
    if (!refusal_) return cutOff(QStringLiteral("did not close in time"));
    // A TLS client opens at once: one silent all along speaks plain.
    if (mode_ == Mode::Undecided) {
      mode_ = Mode::Plain;
      return sendRefusal();
    }
    cutOff(QStringLiteral("refused, and its TLS handshake did not finish in time"));
  });
  // Handed over after a PROXY header: what came with it raises no readyRead.
  if (socket_->bytesAvailable() > 0 || !socket_->connected()) {
    // Queued, so that whoever creates the connection can connect to its signals first.
    QMetaObject::invokeMethod(
        this,
        [this] {
          peerGone_ = peerGone_ || !socket_->connected();
          readAvailable();
        },
        Qt::QueuedConnection);
  }
}

void Connection::setClient(const QHostAddress& address, quint16 port) {
  address_ = address.toString();
  peer_ = address_ + u':' + QString::number(port);
}

// The stream is a child, deleted only after this class's members are gone, so its signals must not
// arrive here any more.
Connection::~Connection() { socket_->disconnect(this); }

bool Connection::encrypted() const { return tlsSocket_ && tlsSocket_->isEncrypted(); }

bool Connection::stalled(qint64 nowMs) const {
  return unfinishedSinceMs_ >= 0 && nowMs - unfinishedSinceMs_ >= limits_.unfinishedTimeoutMs;
}

void Connection::send(const QByteArray& message, int messages) {
  if (closing_) return;
  if (!held_.empty()) return held_.push_back({0, message, messages, true});
  write(message, messages);
}

// Places count from 1, as 0 marks an ordinary message. If 1 is reserved, B is sent and 1 is then
// filled with A, fill() writes A and then B; with 1 and 2 reserved, filling 2 writes nothing until
// 1 is filled.
quint64 Connection::reserve() {
  held_.push_back({++lastPlace_, {}, 1, false});
  return lastPlace_;
}

void Connection::fill(quint64 place, const QByteArray& message) {
  for (Held& h : held_) {
    if (h.place != place) continue;
    h.message = message;
    h.filled = true;
  }
  while (!held_.empty() && held_.front().filled) {
    const Held next = std::move(held_.front());
    held_.pop_front();
    if (!closing_) write(next.message, next.messages);
  }
}

void Connection::write(const QByteArray& message, int messages) {
  if (traffic_) {
    traffic_->messagesOut += quint64(messages);
    traffic_->bytesOut += quint64(message.size());
  }
  socket_->write(message);
  // Under TLS, output can wait both as plain bytes and as encrypted ones, so both count against
  // the limit.
  const qint64 queued = socket_->bytesToWrite() + (tlsSocket_ ? tlsSocket_->encryptedBytesToWrite() : 0);
  if (queued > limits_.maxQueuedOutputBytes) cutOff(QStringLiteral("not reading what it is sent"));
}

void Connection::closeAfterSending() {
  if (closing_) return;
  // Whatever waits behind a place still open goes now; that place's
  // message would come too late.
  for (const Held& h : std::exchange(held_, {})) {
    if (h.filled) write(h.message, h.messages);
  }
  // From here send() drops messages and handleSlice() stops. If the rest has not gone out within
  // closeGraceMs, the timer cuts the connection off.
  closing_ = true;
  closeReason_ = QStringLiteral("closed by server");
  closeTimer_.start(limits_.closeGraceMs);
  socket_->disconnectFromHost();
  if (!socket_->connected()) finish(closeReason_);
}

void Connection::refuse(const QByteArray& alert, bool handshake) {
  if (closing_) return;
  if (mode_ == Mode::Undecided && !handshake) {
    // A result of -1, nothing received yet, counts as plain here, since this path does not wait.
    if (firstByteNow() == kTlsHandshakeRecord) {
      // Goes straight to the stream, past held_ and the traffic counts. The array is static, so
      // fromRawData() may point at it without a copy.
      socket_->write(QByteArray::fromRawData(kTlsRefusalAlert, sizeof kTlsRefusalAlert));
      return closeAfterSending();
    }
    mode_ = Mode::Plain;
  }
  refusal_ = alert;
  if (mode_ != Mode::Undecided) return sendRefusal();
  closeTimer_.start(limits_.refusalMs);
}

void Connection::sendRefusal() {
  // Unread input at the close would reset the connection, and the alert
  // with it, before the peer has read it.
  while (socket_->bytesAvailable() > 0 && !socket_->read(16 * 1024).isEmpty()) {
  }
  closeTimer_.stop();
  // Emptied before sending, so that a later readAvailable() or timeout does not send the alert
  // again.
  send(*std::exchange(refusal_, std::nullopt));
  closeAfterSending();
}

int Connection::firstByteNow() const {
  char first = 0;
  if (tlsSocket_->peek(&first, 1) == 1) return first;
  // Qt reads the kernel's buffer only from the event loop.
  if (::recv(int(tlsSocket_->socketDescriptor()), &first, 1, MSG_PEEK | MSG_DONTWAIT) == 1) return first;
  return -1;
}

void Connection::abort(const QString& reason) { cutOff(reason); }

void Connection::readAvailable() {
  if (!decideMode()) {
    if (peerGone_) finish(closeReason_);
    return;
  }
  if (refusal_) return sendRefusal();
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
  // Messages wait from here until the encrypted signal calls readAvailable() again.
  tlsSocket_->startServerEncryption();
  return false;
}

void Connection::handleSlice() {
  sliceQueued_ = false;
  int handled = 0;
  while (!closing_) {
    // Decoded before anything can touch the framer again.
    const std::optional<QByteArrayView> message = framer_.Next();
    if (!message) {
      // Checked before each read, so with the default limits at most 16384 + 16384 = 32768
      // unfinished bytes are held.
      if (framer_.UnterminatedSize() > limits_.maxMessageBytes) return cutOff(QStringLiteral("message too long"));
      if (socket_->bytesAvailable() <= 0) break;
      const QByteArray chunk = socket_->read(16 * 1024);
      if (traffic_) traffic_->bytesIn += quint64(chunk.size());
      framer_.Append(chunk);
      continue;
    }
    if (message->size() > limits_.maxMessageBytes) return cutOff(QStringLiteral("message too long"));
    if (message->isEmpty()) continue;
    if (traffic_) ++traffic_->messagesIn;
    emit messageReceived(Framing::SplitFields(Ansi::Decode(*message)));
    if (++handled == limits_.messagesPerSlice) {
      // With the default of 32, a batch of 70 messages takes three slices: 32, 32 and 6. If the
      // peer has gone, only the last slice reports it, so the messages still waiting are handled
      // first.
      sliceQueued_ = true;
      QMetaObject::invokeMethod(this, &Connection::handleSlice, Qt::QueuedConnection);
      return noteUnfinished();
    }
  }
  noteUnfinished();
  if (peerGone_) finish(closeReason_);
}

// The time is set once and kept while unfinished input remains, so a peer that trickles bytes does
// not put off stalled().
void Connection::noteUnfinished() {
  if (framer_.UnterminatedSize() == 0)
    unfinishedSinceMs_ = -1;
  else if (unfinishedSinceMs_ < 0)
    unfinishedSinceMs_ = clock_.nowMs();
}

void Connection::cutOff(const QString& reason) {
  // Set before abort(), which may emit disconnected at once: that handler can reach
  // finish(closeReason_), and only the first reason is reported.
  closing_ = true;
  closeReason_ = reason;
  framer_.Clear();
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
  // A socket that is not open yet has descriptor -1 and gets only Qt's option.
  if (socket.socketDescriptor() >= 0) TuneDescriptor(int(socket.socketDescriptor()));
}

}  // namespace lobbyd
