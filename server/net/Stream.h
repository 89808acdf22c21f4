#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>

#include <vector>

class QSocketNotifier;
class QTcpSocket;

namespace lobbyd {

// The byte stream under a Connection: Qt's socket where TLS or a
// balancer's PROXY header needs it, or a descriptor of our own.
class Stream : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual QHostAddress peerAddress() const = 0;
  virtual quint16 peerPort() const = 0;
  virtual bool connected() const = 0;
  virtual qint64 bytesAvailable() const = 0;
  virtual QByteArray read(qint64 maxBytes) = 0;
  virtual void write(const QByteArray& bytes) = 0;
  // Written and not yet taken by the kernel.
  virtual qint64 bytesToWrite() const = 0;
  // Lets what is queued go out, then closes; disconnected() follows.
  virtual void disconnectFromHost() = 0;
  virtual void abort() = 0;

 signals:
  void readyRead();
  void disconnected();
};

// Qt's socket, owned from now on.
class SocketStream : public Stream {
  Q_OBJECT

 public:
  explicit SocketStream(QTcpSocket* socket, QObject* parent = nullptr);
  ~SocketStream() override;
  QTcpSocket* socket() const { return socket_; }

  QHostAddress peerAddress() const override;
  quint16 peerPort() const override;
  bool connected() const override;
  qint64 bytesAvailable() const override;
  QByteArray read(qint64 maxBytes) override;
  void write(const QByteArray& bytes) override;
  qint64 bytesToWrite() const override;
  void disconnectFromHost() override;
  void abort() override;

 private:
  QTcpSocket* socket_;
};

class DescriptorStream;

// The streams with output waiting, flushed a slice of streams at a time
// with the event loop's other work between slices: a line that arrives
// while a line to everyone goes out joins what still waits (one system call
// for both), instead of waiting for the whole round to end.
class Outbox : public QObject {
  Q_OBJECT

 public:
  static constexpr int kStreamsPerSlice = 256;

  // This thread's.
  static Outbox& here();
  void add(DescriptorStream* stream);
  void remove(DescriptorStream* stream);
  qsizetype waiting() const { return qsizetype(due_.size()) - next_; }

 private:
  void flushSlice();

  std::vector<DescriptorStream*> due_;  // in the order they were written to
  std::size_t next_ = 0;                // due_ before it are done
  bool sliceQueued_ = false;
};

// A connected TCP descriptor read and written directly. Qt's socket keeps a
// 16 KiB read chunk for as long as it lives, most of what an idle player
// would cost; this keeps nothing while nothing waits: what a turn of the
// event loop writes, and what the kernel cannot take yet, is held until it
// is sent, then let go.
class DescriptorStream : public Stream {
  Q_OBJECT

 public:
  explicit DescriptorStream(int descriptor, QObject* parent = nullptr);
  ~DescriptorStream() override;

  QHostAddress peerAddress() const override { return peerAddress_; }
  quint16 peerPort() const override { return peerPort_; }
  bool connected() const override { return fd_ >= 0; }
  qint64 bytesAvailable() const override;
  QByteArray read(qint64 maxBytes) override;
  void write(const QByteArray& bytes) override;
  qint64 bytesToWrite() const override { return queued_; }
  // What the stream keeps alive for output.
  qsizetype heldBytes() const;
  void disconnectFromHost() override;
  void abort() override;

 private:
  friend class Outbox;
  void readable();
  void flush();
  // Closes the descriptor; disconnected() comes from the event loop.
  void lose();
  void release();

  int fd_;
  QSocketNotifier* reader_;
  QSocketNotifier* writer_;
  // Not yet taken by the kernel, as written: a list that goes to everyone
  // is held once for all of them, not copied into each one's buffer.
  QList<QByteArray> pending_;  // empty, it allocates nothing: most players are idle
  qsizetype sent_ = 0;    // of the first
  qsizetype queued_ = 0;  // in all, less sent_
  bool closeWhenSent_ = false;
  bool inOutbox_ = false;
  QHostAddress peerAddress_;
  quint16 peerPort_ = 0;
};

// TCP keepalive with probes after a minute of silence, so a peer that
// vanished without a word is noticed within a few minutes; no Nagle delay,
// as chat lines are small and wanted now.
void TuneDescriptor(int descriptor);

}  // namespace lobbyd
