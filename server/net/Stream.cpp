/*
 * Carries a connection's bytes in one of two ways: SocketStream passes its calls on to a
 * QTcpSocket, DescriptorStream makes the system calls itself. A write to the latter only queues;
 * the first one into an empty queue puts the stream in its thread's Outbox, whose slices call
 * flush, and what the kernel refuses then waits for the write notifier. An fd_ of -1 marks a
 * closed stream, on which reads and writes do nothing.
 */
#include "server/net/Stream.h"

#include <QSocketNotifier>
#include <QTcpSocket>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace lobbyd {

namespace {
constexpr qsizetype kGatheredBytes = 4096;
}

SocketStream::SocketStream(QTcpSocket* socket, QObject* parent) : Stream(parent), socket_(socket) {
  socket_->setParent(this);
  connect(socket_, &QTcpSocket::readyRead, this, &Stream::readyRead);
  connect(socket_, &QTcpSocket::disconnected, this, &Stream::disconnected);
}

// The socket is a child and outlives this body; cut off here, its closing signals nothing through
// a stream that is going away.
SocketStream::~SocketStream() { socket_->disconnect(this); }

QHostAddress SocketStream::peerAddress() const { return socket_->peerAddress(); }
quint16 SocketStream::peerPort() const { return socket_->peerPort(); }
// Closing still counts: what is queued is still going out.
bool SocketStream::connected() const { return socket_->state() != QAbstractSocket::UnconnectedState; }
qint64 SocketStream::bytesAvailable() const { return socket_->bytesAvailable(); }
QByteArray SocketStream::read(qint64 maxBytes) { return socket_->read(maxBytes); }
void SocketStream::write(const QByteArray& bytes) { socket_->write(bytes); }
qint64 SocketStream::bytesToWrite() const { return socket_->bytesToWrite(); }
void SocketStream::disconnectFromHost() { socket_->disconnectFromHost(); }
void SocketStream::abort() { socket_->abort(); }

DescriptorStream::DescriptorStream(int descriptor, QObject* parent)
    : Stream(parent),
      fd_(descriptor),
      reader_(new QSocketNotifier(descriptor, QSocketNotifier::Read, this)),
      writer_(new QSocketNotifier(descriptor, QSocketNotifier::Write, this)) {
  TuneDescriptor(fd_);
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  // If the peer cannot be named, the address stays null and the port 0.
  if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&peer), &size) == 0) {
    peerAddress_.setAddress(reinterpret_cast<const sockaddr*>(&peer));
    peerPort_ = ntohs(peer.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(peer).sin6_port
                                                 : reinterpret_cast<const sockaddr_in&>(peer).sin_port);
  }
  // Off until flush meets a full buffer: a socket with room is writable all the time and would
  // wake the event loop on every turn.
  writer_->setEnabled(false);
  connect(reader_, &QSocketNotifier::activated, this, &DescriptorStream::readable);
  connect(writer_, &QSocketNotifier::activated, this, &DescriptorStream::flush);
}

DescriptorStream::~DescriptorStream() {
  // The outbox holds bare pointers, so the stream must take itself out before it goes.
  if (inOutbox_) Outbox::here().remove(this);
  if (fd_ >= 0) ::close(fd_);
}

qint64 DescriptorStream::bytesAvailable() const {
  int available = 0;
  if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &available) != 0) return 0;
  return available;
}

QByteArray DescriptorStream::read(qint64 maxBytes) {
  // Sized by what is waiting, so a large maxBytes does not allocate a large buffer.
  const qint64 wanted = std::min(maxBytes, bytesAvailable());
  if (wanted <= 0) return {};
  QByteArray bytes(wanted, Qt::Uninitialized);
  const ssize_t got = ::recv(fd_, bytes.data(), std::size_t(wanted), MSG_DONTWAIT);
  if (got <= 0) {
    // Zero means the peer has closed its end; EAGAIN and EINTR leave the stream open for the next
    // try.
    if (got == 0 || (errno != EAGAIN && errno != EINTR)) lose();
    return {};
  }
  bytes.truncate(got);
  return bytes;
}

// Readable with nothing to read: the peer has closed (or reset) its end.
void DescriptorStream::readable() {
  if (bytesAvailable() > 0) return emit readyRead();
  char probe = 0;
  // Only peeked: a byte that came since the count above stays for the reader.
  const ssize_t got = ::recv(fd_, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) lose();
  else if (got > 0) emit readyRead();
}

// What this turn of the event loop writes goes out together after it, from
// the outbox: a chat line to everyone would otherwise cost each peer a
// system call for every line of the turn.
void DescriptorStream::write(const QByteArray& bytes) {
  if (fd_ < 0 || closeWhenSent_ || bytes.isEmpty()) return;
  // With something queued already, the stream is in the outbox or waiting for the write notifier,
  // and needs no second entry.
  const bool idle = queued_ == 0;
  queued_ += bytes.size();
  // Small messages of our own are gathered, so that a slow reader's many
  // chat lines are not as many buffers; anything shared stays shared.
  if (!pending_.empty() && bytes.size() < kGatheredBytes && pending_.back().isDetached() &&
      pending_.back().size() < kGatheredBytes) {
    // A chunk may be partly sent when it grows; sent_ counts from its start and stays right.
    pending_.back().append(bytes);
  } else {
    pending_.push_back(bytes);
  }
  if (idle) Outbox::here().add(this);
}

// Counts whole chunks, so it can exceed bytesToWrite(): a chunk of 100 bytes with 30 sent holds
// 100 while 70 are queued.
qsizetype DescriptorStream::heldBytes() const {
  qsizetype held = 0;
  for (const QByteArray& chunk : pending_) held += chunk.size();
  return held;
}

// Sends until the queue is empty or the kernel takes no more. Both the outbox and the write
// notifier call it, and on a closed stream it does nothing.
void DescriptorStream::flush() {
  constexpr std::size_t kChunksPerCall = 64;
  while (fd_ >= 0 && queued_ > 0) {
    iovec parts[kChunksPerCall];
    std::size_t count = 0;
    for (auto it = pending_.cbegin(); it != pending_.cend() && count < kChunksPerCall; ++it, ++count) {
      const qsizetype skip = count == 0 ? sent_ : 0;
      parts[count] = {const_cast<char*>(it->constData() + skip), std::size_t(it->size() - skip)};
    }
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = count;
    ssize_t sent = ::sendmsg(fd_, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0) {
      if (errno != EAGAIN && errno != EINTR) return lose();
      // The kernel's buffer is full: on when it has room again.
      return writer_->setEnabled(true);
    }
    queued_ -= sent;
    // What has gone is let go at once: a reader that never quite catches
    // up must not keep what it has had.
    while (sent > 0) {
      // With chunks of 100 and 50, sent_ at 30 and 90 bytes taken, the first has 70 left and is
      // popped; the other 20 become the new sent_.
      const qsizetype left = pending_.front().size() - sent_;
      if (sent < left) {
        sent_ += sent;
        break;
      }
      sent -= left;
      pending_.pop_front();
      sent_ = 0;
    }
  }
  if (fd_ < 0) return;
  // A fresh list, so the emptied one's allocation goes too.
  pending_ = {};
  writer_->setEnabled(false);
  // The close that disconnectFromHost() put off until the queue was empty.
  if (closeWhenSent_) lose();
}

Outbox& Outbox::here() {
  // Made on a thread's first use, so its queued calls run in that thread's event loop.
  thread_local Outbox outbox;
  return outbox;
}

void Outbox::add(DescriptorStream* stream) {
  if (stream->inOutbox_) return;
  stream->inOutbox_ = true;
  due_.push_back(stream);
  // At most one call is queued for however many streams are added before it runs.
  if (!std::exchange(sliceQueued_, true))
    QMetaObject::invokeMethod(this, &Outbox::flushSlice, Qt::QueuedConnection);
}

// Rare: a stream goes while its output waits.
void Outbox::remove(DescriptorStream* stream) {
  // The slot is emptied, not erased, so next_ and the order of the others hold; flushSlice passes
  // over it.
  std::replace(due_.begin() + qsizetype(next_), due_.end(), stream, static_cast<DescriptorStream*>(nullptr));
  stream->inOutbox_ = false;
}

void Outbox::flushSlice() {
  sliceQueued_ = false;
  const std::size_t end = std::min(due_.size(), next_ + kStreamsPerSlice);
  while (next_ < end) {
    // Taken by index and stepped past before the flush, so an entry added meanwhile cannot upset
    // the loop.
    DescriptorStream* stream = due_[next_++];
    if (!stream) continue;
    // Cleared first, so that a later write can enter the stream again.
    stream->inOutbox_ = false;
    stream->flush();
  }
  if (next_ == due_.size()) {
    due_.clear();
    next_ = 0;
    return;
  }
  // Streams keep coming while the others go: what is done is let go.
  if (next_ > due_.size() / 2) {
    // Waiting until over half is done keeps the moves few: of 1000 streams, nothing is erased at
    // 256, and at 512 the remaining 488 move to the front.
    due_.erase(due_.begin(), due_.begin() + qsizetype(next_));
    next_ = 0;
  }
  sliceQueued_ = true;
  QMetaObject::invokeMethod(this, &Outbox::flushSlice, Qt::QueuedConnection);
}

// From here on write() drops what it is given and nothing more is read; with output still queued,
// flush() does the closing.
void DescriptorStream::disconnectFromHost() {
  if (fd_ < 0) return;
  closeWhenSent_ = true;
  reader_->setEnabled(false);
  if (bytesToWrite() == 0) lose();
}

// Drops the queue and emits no disconnected(), unlike lose(). An entry left in the outbox does no
// harm, as flush() returns on a closed descriptor.
void DescriptorStream::abort() {
  release();
  pending_.clear();
  sent_ = 0;
  queued_ = 0;
}

void DescriptorStream::lose() {
  if (fd_ < 0) return;
  release();
  // Queued, because read() and flush() are still running on this object, and a receiver may delete
  // it.
  QMetaObject::invokeMethod(this, &Stream::disconnected, Qt::QueuedConnection);
}

void DescriptorStream::release() {
  if (fd_ < 0) return;
  // The notifiers stop before the close: the system may give the same number to the next
  // connection.
  reader_->setEnabled(false);
  writer_->setEnabled(false);
  ::close(fd_);
  fd_ = -1;
}

void TuneDescriptor(int descriptor) {
  const int on = 1;
  setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  setsockopt(descriptor, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  // A peer that stays silent is given up after about 60 + 5 * 20 = 160 seconds.
  const int idleS = 60, intervalS = 20, probes = 5;
  setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPIDLE, &idleS, sizeof idleS);
  setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPINTVL, &intervalS, sizeof intervalS);
  setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

}  // namespace lobbyd
