#pragma once

#include "core/Framing.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTimer>

class QTcpSocket;

namespace lobbyd {

struct ConnectionLimits {
  qsizetype maxMessageBytes = 16 * 1024;             // longer than any message a client sends
  qsizetype maxQueuedOutputBytes = 8 * 1024 * 1024;  // a reader that falls this far behind is dropped
  int closeGraceMs = 5000;                           // time to flush before a close becomes an abort
};

// One client's TCP connection: cuts what arrives into messages of fields and
// sends whole messages. It never holds more than one message's worth of
// unfinished input nor an unbounded backlog of output; a peer that exceeds
// either is cut off. closed() is always queued, so a handler that ends the
// connection still runs to its end with its objects alive.
class Connection : public QObject {
  Q_OBJECT

 public:
  Connection(QTcpSocket* socket, const ConnectionLimits& limits, QObject* parent = nullptr);
  ~Connection() override;

  // "address:port" of the peer, for the log.
  QString peer() const { return peer_; }
  bool isOpen() const { return !closing_; }

  // Queues one encoded message; dropped once the connection is closing.
  void send(const QByteArray& message);
  // Stops reading, lets what is queued go out, then closes.
  void closeAfterSending();
  void abort();

 signals:
  void messageReceived(const QStringList& fields);
  // Emitted once, from the event loop, when the connection has ended.
  void closed(const QString& reason);

 private:
  void readAvailable();
  void cutOff(const QString& reason);
  void finish(const QString& reason);

  QTcpSocket* socket_;
  ConnectionLimits limits_;
  Framing::Framer framer_;
  QString peer_;
  QTimer closeTimer_;
  QString closeReason_ = QStringLiteral("closed by peer");
  bool closing_ = false;
  bool finished_ = false;
};

}  // namespace lobbyd
