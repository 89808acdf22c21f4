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

  // What the latest secure attempt came to, for the connection step to tell.
  struct SecureAttempt {
    enum class Outcome {
      None,                // no secure attempt, or no TCP connection yet
      Handshaking,         // connected, the handshake under way
      Secure,              // encrypted and trusted: State() reads 7
      UnknownCertificate,  // neither CA-verified nor pinned, and nothing pinned
      ChangedCertificate,  // not the pinned certificate
      UnreadablePin,       // the pin is no fingerprint: every certificate is refused
      NotTls,              // the server answered, but not with TLS
      TurnedAway,          // the server ended the handshake with an internal_error alert: it is busy
    };
    Outcome outcome = Outcome::None;
    QString fingerprint;  // the server's certificate, SHA-256 as "AB:CD:..."
    QString protocol;     // "TLS 1.3", once secure
  };
  // Like Connect, but TLS from the first byte: State() reads 7 only once the
  // handshake is done and the server's certificate is trusted, verified by
  // the system's authorities for `host` or the pinned one. Nothing is sent
  // before. A socket that has no TLS stays closed.
  virtual void ConnectSecurely(const QString& host, int port, const QString& pinnedFingerprint) {
    RemoteHost = host;
    RemotePort = port;
    Q_UNUSED(pinnedFingerprint);
  }
  virtual SecureAttempt LastSecureAttempt() const { return {}; }

 signals:
  void DataArrival(qint64 bytes);
  // State() may read differently now.
  void StateChanged();
};
