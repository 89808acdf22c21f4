#pragma once

#include "core/Framing.h"
#include "server/net/Clock.h"
#include "server/net/Stream.h"
#include "server/net/Traffic.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <optional>

class QSslSocket;
class QTcpSocket;

namespace lobbyd {

struct ConnectionLimits {
  qsizetype maxMessageBytes = 16 * 1024;             // longer than any message a client sends
  qsizetype maxQueuedOutputBytes = 8 * 1024 * 1024;  // a reader that falls this far behind is dropped
  int closeGraceMs = 5000;                           // time to flush before a close becomes an abort
  int unfinishedTimeoutMs = 60'000;                  // a message left unfinished this long ends the connection
  int messagesPerSlice = 32;           // then the others' turn: one socket's batch cannot hold up the lobby
  qint64 readBufferBytes = 64 * 1024;  // past this the peer waits in its own send buffer
  // A refused newcomer's first byte, and then its TLS handshake, are waited
  // for this long at most: a client that opens TLS hears why inside TLS.
  int refusalMs = 3000;
};

// One client's TCP connection: cuts what arrives into messages of fields and
// sends whole messages. It never holds more than one message's worth of
// unfinished input nor an unbounded backlog of output; a peer that exceeds
// either is cut off. A long batch is handled a slice at a time, the rest
// from the event loop. closed() is always queued, so a handler that ends the
// connection still runs to its end with its objects alive.
//
// Given TLS settings (and then a QSslSocket), the first byte decides: 0x16
// opens a TLS handshake, anything else is the plain protocol. A handshake
// that stalls is just a connection that has not logged in yet.
//
// A refused newcomer is told why in the language it speaks: a plain client
// in plain bytes, a client that opened a TLS handshake inside TLS.
class Connection : public QObject {
  Q_OBJECT

 public:
  Connection(QTcpSocket* socket, const ConnectionLimits& limits, const Clock& clock, QObject* parent = nullptr,
             std::optional<QSslConfiguration> tls = std::nullopt);
  // A plain stream of another kind, owned from now on.
  Connection(Stream* stream, const ConnectionLimits& limits, const Clock& clock, QObject* parent = nullptr);
  ~Connection() override;

  // "address:port" of the peer, for the log; the address alone.
  QString peer() const { return peer_; }
  QString address() const { return address_; }
  // The client a balancer's PROXY header named stands for the peer.
  void setClient(const QHostAddress& address, quint16 port);
  bool isOpen() const { return !closing_; }
  // True once the TLS handshake has finished; the messages are encrypted.
  bool encrypted() const;
  qint64 openedAtMs() const { return openedAtMs_; }
  // True when a message has been left unfinished for longer than allowed.
  bool stalled(qint64 nowMs) const;

  // Queues one encoded message, or `messages` of them joined; dropped once
  // the connection is closing.
  void send(const QByteArray& message, int messages = 1);
  // A place in the output for a message still being made (a line waiting
  // for its id): what is sent meanwhile waits behind it, so the peer sees
  // everything in the order it happened.
  quint64 reserve();
  void fill(quint64 place, const QByteArray& message);
  // Where what this connection sends and receives is counted; none by default.
  void countInto(Traffic* traffic) { traffic_ = traffic; }
  // Stops reading, lets what is queued go out, then closes.
  void closeAfterSending();
  // Sends `alert` to a newcomer turned away, then closes. With `handshake`,
  // a client whose first byte opens TLS gets it once the handshake is done;
  // one that says nothing within limits.refusalMs is taken for plain, and a
  // handshake unfinished by then is cut off. Without, nothing is waited
  // for: a TLS client gets a TLS alert record instead, read by ours as
  // the server being busy.
  void refuse(const QByteArray& alert, bool handshake);
  void abort(const QString& reason = QStringLiteral("closed by server"));

 signals:
  void messageReceived(const QStringList& fields);
  // Emitted once, from the event loop, when the connection has ended.
  void closed(const QString& reason);
  // The client opened a TLS handshake that did not succeed.
  void handshakeFailed(const QString& reason);

 private:
  enum class Mode { Undecided, Plain, Tls };

  Connection(Stream* stream, QSslSocket* tlsSocket, const ConnectionLimits& limits, const Clock& clock,
             QObject* parent, std::optional<QSslConfiguration> tls);

  void readAvailable();
  void sendRefusal();
  // The first byte the peer sent, or -1 while none has come.
  int firstByteNow() const;
  // False while the first byte has not come or the handshake runs.
  bool decideMode();
  void handleSlice();
  void noteUnfinished();
  void cutOff(const QString& reason);
  void finish(const QString& reason);
  void write(const QByteArray& message, int messages);

  Stream* socket_;
  QSslSocket* tlsSocket_ = nullptr;  // the socket under socket_, when TLS is on offer
  std::optional<QSslConfiguration> tls_;
  Mode mode_ = Mode::Plain;
  ConnectionLimits limits_;
  const Clock& clock_;
  Framing::Framer framer_;
  Traffic* traffic_ = nullptr;
  QString peer_;
  QString address_;
  QTimer closeTimer_;
  QString closeReason_ = QStringLiteral("closed by peer");
  qint64 openedAtMs_;
  qint64 unfinishedSinceMs_ = -1;
  bool closing_ = false;
  bool finished_ = false;
  bool peerGone_ = false;
  bool sliceQueued_ = false;
  struct Held {
    quint64 place;  // 0: an ordinary message, filled from the start
    QByteArray message;
    int messages;
    bool filled;
  };
  std::deque<Held> held_;
  std::optional<QByteArray> refusal_;  // waiting for the language to say it in
  quint64 lastPlace_ = 0;
};

// TuneDescriptor for Qt's socket.
void EnableKeepAlive(QTcpSocket& socket);

}  // namespace lobbyd
