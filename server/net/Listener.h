#pragma once

#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <memory>

namespace lobbyd {

// The listening TCP socket. Unlike QTcpServer it says when accept fails for
// want of descriptors or memory, and stops watching the socket until told
// to resume, instead of retrying at once while the backlog stays readable.
class Listener : public QObject {
  Q_OBJECT

 public:
  explicit Listener(QObject* parent = nullptr) : QObject(parent) {}
  ~Listener() override;

  bool listen(const QHostAddress& address, quint16 port, int backlog, QString* error);
  quint16 port() const { return port_; }
  void resume();
  // Stops listening: connects that were waiting in the backlog are refused.
  void close();

 signals:
  // A new connection's descriptor, non-blocking; the receiver owns it.
  void accepted(qintptr descriptor);
  // Accepting has paused; `reason` says why.
  void outOfResources(const QString& reason);

 private:
  void acceptWaiting();

  int fd_ = -1;
  quint16 port_ = 0;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace lobbyd
