#include "server/net/ProxyGate.h"

#include "server/net/ProxyHeader.h"

#include <QTcpSocket>

namespace lobbyd {
namespace {
constexpr qint64 kLongestHeader = 16 + 65535;
}

ProxyGate::ProxyGate(QTcpSocket* socket, int timeoutMs, QObject* parent) : QObject(parent), socket_(socket) {
  socket_->setParent(this);
  connect(socket_, &QTcpSocket::readyRead, this, &ProxyGate::readHeader);
  connect(socket_, &QTcpSocket::disconnected, this, [this] {
    readHeader();
    refuse(QStringLiteral("closed before a PROXY header"));
  });
  timeout_.setSingleShot(true);
  connect(&timeout_, &QTimer::timeout, this, [this] { refuse(QStringLiteral("no PROXY header in time")); });
  timeout_.start(timeoutMs);
  // Bytes may have come with the connection itself.
  QMetaObject::invokeMethod(this, &ProxyGate::readHeader, Qt::QueuedConnection);
}

ProxyGate::~ProxyGate() { socket_->disconnect(this); }

void ProxyGate::readHeader() {
  if (done_) return;
  // Peeked first: a read would take what follows the header too.
  const QByteArray start = socket_->peek(std::min(socket_->bytesAvailable(), kLongestHeader));
  const ProxyHeader header = ParseProxyHeader(start);
  switch (header.outcome) {
    case ProxyHeader::Outcome::Incomplete:
      return;
    case ProxyHeader::Outcome::Invalid:
      return refuse(QStringLiteral("no valid PROXY header"));
    case ProxyHeader::Outcome::Complete:
      break;
  }
  done_ = true;
  timeout_.stop();
  // skip(), not read(): read() fills a buffer ahead that a TLS handshake
  // started later would not see.
  socket_->skip(header.length);
  socket_->disconnect(this);
  if (header.source)
    emit passed(*header.source, header.sourcePort);
  else
    emit passed(socket_->peerAddress(), socket_->peerPort());
}

void ProxyGate::refuse(const QString& reason) {
  if (done_) return;
  done_ = true;
  timeout_.stop();
  socket_->disconnect(this);
  emit refused(reason);
}

}  // namespace lobbyd
