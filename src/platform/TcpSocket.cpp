/*
 * Carries the lobby connection over a plain or a TLS socket, whichever the latest attempt asked
 * for. Both connect methods clear the last attempt's record, have use() fit the right kind of
 * socket and start connecting without waiting. On a secure attempt checkCertificate rules on
 * certificates with errors and secured() marks the end of the handshake; until then State() reads
 * as connecting and SendData drops its text. Arriving bytes are announced from the event loop, and
 * the listener fetches them with GetData.
 */
#include "platform/TcpSocket.h"

#include "core/Ansi.h"
#include "platform/ServerTrust.h"

#include <QElapsedTimer>
#include <QSslConfiguration>
#include <QSslSocket>

namespace {
constexpr int kFlushMilliseconds = 1000;

QString protocolName(QSsl::SslProtocol protocol) {
  switch (protocol) {
    case QSsl::TlsV1_3:
      return QStringLiteral("TLS 1.3");
    case QSsl::TlsV1_2:
      return QStringLiteral("TLS 1.2");
    default:
      return QStringLiteral("TLS");
  }
}
}  // namespace

TcpSocket::TcpSocket(QObject* parent, std::optional<QList<QSslCertificate>> authorities)
    : Socket(parent), authorities_(std::move(authorities)) {
  // Fits a plain socket at once, so the other methods can use socket_ before the first connect.
  use(false);
}

TcpSocket::~TcpSocket() {
  // Destroying an open socket can still emit signals, whose handlers would run on an object
  // already being torn down.
  if (socket_) socket_->disconnect(this);
}

void TcpSocket::use(bool secure) {
  // tls_ is set exactly when socket_ holds a TLS socket, so this comparison tells whether the
  // present one can be reused.
  if (socket_ && (tls_ != nullptr) == secure) return;
  if (socket_) {
    socket_->disconnect(this);
    socket_.release()->deleteLater();  // a signal of its own may still be on the stack
  }
  if (secure) {
    auto tls = std::make_unique<QSslSocket>();
    // A second, non-owning pointer to the object socket_ owns, taken before the move empties the
    // local one.
    tls_ = tls.get();
    socket_ = std::move(tls);
    connect(tls_, &QSslSocket::connected, this, [this] { attempt_.outcome = SecureAttempt::Outcome::Handshaking; });
    // Direct: ignoreSslErrors counts only inside this very call.
    connect(tls_, &QSslSocket::sslErrors, this, &TcpSocket::checkCertificate, Qt::DirectConnection);
    connect(tls_, &QSslSocket::encrypted, this, &TcpSocket::secured);
    // Our server's answer to a handshake it has no time for.
    connect(tls_, &QSslSocket::alertReceived, this, [this](QSsl::AlertLevel level, QSsl::AlertType type) {
      if (level == QSsl::AlertLevel::Fatal && type == QSsl::AlertType::InternalError && waitingForHandshake())
        attempt_.outcome = SecureAttempt::Outcome::TurnedAway;
    });
  } else {
    tls_ = nullptr;
    socket_ = std::make_unique<QTcpSocket>();
  }
  connect(socket_.get(), &QTcpSocket::readyRead, this, &TcpSocket::scheduleDelivery);
  connect(socket_.get(), &QTcpSocket::errorOccurred, this, [this] {
    failed_ = true;
    // Only an attempt still at Handshaking becomes NotTls; a verdict on the certificate or a
    // TurnedAway set earlier survives the error that follows it.
    if (attempt_.outcome == SecureAttempt::Outcome::Handshaking) attempt_.outcome = SecureAttempt::Outcome::NotTls;
  });
  connect(socket_.get(), &QTcpSocket::stateChanged, this, &Socket::StateChanged);
}

bool TcpSocket::waitingForHandshake() const { return tls_ && !tls_->isEncrypted(); }

int TcpSocket::State() const {
  switch (socket_->state()) {
    case QAbstractSocket::UnconnectedState:
      // Qt's socket is unconnected after a failure as well as before any attempt; failed_ tells
      // the two apart.
      return failed_ ? kError : kClosed;
    case QAbstractSocket::HostLookupState:
      return 4;
    case QAbstractSocket::ConnectingState:
      return kConnecting;
    case QAbstractSocket::ConnectedState:
      // With TCP up but the handshake unfinished this reads 6, so a caller waiting for 7 does not
      // send too early.
      return waitingForHandshake() ? kConnecting : kConnected;
    case QAbstractSocket::ClosingState:
      return kClosing;
    default:
      return kError;
  }
}

void TcpSocket::Connect(const QString& host, int port) {
  RemoteHost = host;
  RemotePort = port;
  failed_ = false;
  attempt_ = {};
  use(false);
  socket_->connectToHost(host, static_cast<quint16>(port));
}

void TcpSocket::ConnectSecurely(const QString& host, int port, const QString& pinnedFingerprint) {
  RemoteHost = host;
  RemotePort = port;
  failed_ = false;
  attempt_ = {};
  // Kept before connecting, because checkCertificate reads it during the handshake.
  pinned_ = pinnedFingerprint;
  use(true);
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setProtocol(QSsl::TlsV1_2OrLater);
  // A given list replaces the default authorities; without one, those of the default configuration
  // stay.
  if (authorities_) configuration.setCaCertificates(*authorities_);
  tls_->setSslConfiguration(configuration);
  tls_->connectToHostEncrypted(host, static_cast<quint16>(port));
}

// Reached only for a certificate the authorities do not vouch for (or not
// for this host): the pin decides, and without the call below the
// handshake fails and nothing is sent.
void TcpSocket::checkCertificate() {
  attempt_.fingerprint = ServerTrust::Fingerprint(tls_->peerCertificate());
  switch (ServerTrust::Judge(attempt_.fingerprint, pinned_)) {
    case ServerTrust::Verdict::Trust:
      // No outcome is set here: the handshake goes on, and secured() records the success.
      return tls_->ignoreSslErrors();
    case ServerTrust::Verdict::Ask:
      attempt_.outcome = SecureAttempt::Outcome::UnknownCertificate;
      return;
    case ServerTrust::Verdict::Refuse:
      attempt_.outcome = SecureAttempt::Outcome::ChangedCertificate;
      return;
    case ServerTrust::Verdict::Unreadable:
      attempt_.outcome = SecureAttempt::Outcome::UnreadablePin;
      return;
  }
}

void TcpSocket::secured() {
  attempt_.outcome = SecureAttempt::Outcome::Secure;
  // Taken here too, since a certificate without errors never passes through checkCertificate.
  attempt_.fingerprint = ServerTrust::Fingerprint(tls_->peerCertificate());
  attempt_.protocol = protocolName(tls_->sessionProtocol());
  // The TCP state did not change, but State() did.
  emit StateChanged();
}

void TcpSocket::Close() {
  if (State() == kConnected) {
    // A request sent just before the close (account creation) must not be lost.
    const auto queued = [this] { return socket_->bytesToWrite() + (tls_ ? tls_->encryptedBytesToWrite() : 0); };
    QElapsedTimer timer;
    timer.start();
    // The limit covers the whole loop: after 300 ms the next wait gets at most 700. A failed wait
    // ends it early.
    while (queued() > 0 && timer.elapsed() < kFlushMilliseconds &&
           socket_->waitForBytesWritten(static_cast<int>(kFlushMilliseconds - timer.elapsed()))) {
    }
  }
  socket_->abort();
  // Cleared after the abort, so State() reads 0 even when the connection had failed.
  failed_ = false;
}

void TcpSocket::SendData(const QString& text) {
  // Nothing goes out in the clear on a secure attempt, not even buffered.
  if (text.isEmpty() || waitingForHandshake()) return;
  socket_->write(Ansi::Encode(text));
}

QByteArray TcpSocket::GetData(qint64 maxBytes) { return socket_->read(maxBytes); }

void TcpSocket::scheduleDelivery() {
  // Several arrivals before the event loop runs share one queued delivery.
  if (deliveryScheduled_) return;
  deliveryScheduled_ = true;
  QMetaObject::invokeMethod(this, &TcpSocket::deliverPending, Qt::QueuedConnection);
}

void TcpSocket::deliverPending() {
  // Cleared before emitting, so bytes that arrive while a listener runs can queue a new delivery.
  deliveryScheduled_ = false;
  // Repeats while the listener makes progress: with 5000 bytes waiting and 2048 read each time, it
  // announces 5000, 2952 and 904.
  for (qint64 available = socket_->bytesAvailable(); available > 0; available = socket_->bytesAvailable()) {
    emit DataArrival(available);
    if (socket_->bytesAvailable() >= available) break;  // nobody read: wait for the next arrival
  }
}
