#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The lobby connection as the program sees it: a text socket with a state
// number, a send, a bounded read and a data-arrival event.
class Socket : public QObject {
  Q_OBJECT
 public:
  static constexpr int kClosed = 0;
  static constexpr int kConnecting = 6;
  static constexpr int kConnected = 7;
  static constexpr int kClosing = 8;
  static constexpr int kError = 9;

  using QObject::QObject;

  QString RemoteHost;
  int RemotePort = 0;

  // 0 closed, 7 connected, anything else in between.
  virtual int State() const = 0;
  // Starts an asynchronous attempt; the arguments replace RemoteHost/RemotePort.
  virtual void Connect(const QString& host, int port) = 0;
  // Sends what is queued (bounded), then drops the connection: State() is 0 after.
  virtual void Close() = 0;
  // Queues the text, one Windows-1252 byte per character.
  virtual void SendData(const QString& text) = 0;
  // At most maxBytes of what has arrived.
  virtual QByteArray GetData(qint64 maxBytes) = 0;

 signals:
  void DataArrival(qint64 bytes);
  // State() may read differently now.
  void StateChanged();
};
