#include "platform/TcpSocket.h"

#include "core/Ansi.h"

#include <QElapsedTimer>

namespace {
constexpr int kFlushMilliseconds = 1000;
}

TcpSocket::TcpSocket(QObject* parent) : Socket(parent) {
  connect(&socket_, &QTcpSocket::readyRead, this, &TcpSocket::scheduleDelivery);
  connect(&socket_, &QTcpSocket::errorOccurred, this, [this] { failed_ = true; });
  connect(&socket_, &QTcpSocket::stateChanged, this, &Socket::StateChanged);
}

int TcpSocket::State() const {
  switch (socket_.state()) {
    case QAbstractSocket::UnconnectedState: return failed_ ? kError : kClosed;
    case QAbstractSocket::HostLookupState: return 4;
    case QAbstractSocket::ConnectingState: return kConnecting;
    case QAbstractSocket::ConnectedState: return kConnected;
    case QAbstractSocket::ClosingState: return kClosing;
    default: return kError;
  }
}

void TcpSocket::Connect(const QString& host, int port) {
  RemoteHost = host;
  RemotePort = port;
  failed_ = false;
  socket_.connectToHost(host, static_cast<quint16>(port));
}

void TcpSocket::Close() {
  if (socket_.state() == QAbstractSocket::ConnectedState) {
    // A request sent just before the close (account creation) must not be lost.
    QElapsedTimer timer;
    timer.start();
    while (socket_.bytesToWrite() > 0 && timer.elapsed() < kFlushMilliseconds &&
           socket_.waitForBytesWritten(static_cast<int>(kFlushMilliseconds - timer.elapsed()))) {
    }
  }
  socket_.abort();
  failed_ = false;
}

void TcpSocket::SendData(const QString& text) {
  if (text.isEmpty()) return;
  socket_.write(Ansi::encode(text));
}

QByteArray TcpSocket::GetData(qint64 maxBytes) { return socket_.read(maxBytes); }

void TcpSocket::scheduleDelivery() {
  if (deliveryScheduled_) return;
  deliveryScheduled_ = true;
  QMetaObject::invokeMethod(this, &TcpSocket::deliverPending, Qt::QueuedConnection);
}

void TcpSocket::deliverPending() {
  deliveryScheduled_ = false;
  for (qint64 available = socket_.bytesAvailable(); available > 0; available = socket_.bytesAvailable()) {
    emit DataArrival(available);
    if (socket_.bytesAvailable() >= available) break;  // nobody read: wait for the next arrival
  }
}
