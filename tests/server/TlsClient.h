/*
 * Makes a throwaway server certificate and a client that blocks until its TLS handshake is
 * settled. The constructor connects and pumps events while two signal handlers record how the
 * handshake went, so a test can ask for the outcome at once. After that, nextWith and waitClosed
 * both read into one buffer, from which nextWith cuts whole messages.
 */
#pragma once

#include "LobbyFixture.h"
#include "server/net/Certificates.h"
#include "server/net/TlsCredentials.h"

#include <QSslConfiguration>
#include <QSslSocket>

#include <functional>
#include <optional>

// A certificate of the server's own making, in `folder`.
inline QSslConfiguration testCredentials(const QString& folder) {
  QString error;
  EXPECT_TRUE(lobbyd::EnsureSelfSignedCertificate(folder, &error)) << error.toStdString();
  const lobbyd::CertificateFiles files = lobbyd::CertificateFilesIn(folder);
  const std::optional<QSslConfiguration> tls = lobbyd::LoadTlsCredentials(files.certificate, files.key, &error);
  EXPECT_TRUE(tls) << error.toStdString();
  // EXPECT_TRUE does not leave the function, so a failed load still gets here; value_or then
  // avoids reading an empty optional.
  return tls.value_or(QSslConfiguration());
}

// A client that speaks TLS from its first byte (after a balancer's PROXY
// header, if given), trusting whatever the server shows: what it saw is
// checked by the test.
class TlsClient {
 public:
  explicit TlsClient(quint16 port, const std::function<void(QSslConfiguration&)>& choose = {},
                     const QByteArray& proxyHeader = {}) {
    if (choose) {
      QSslConfiguration configuration = socket_.sslConfiguration();
      choose(configuration);
      socket_.setSslConfiguration(configuration);
    }
    // This comes after the configuration is set, because a configuration carries a verify mode of
    // its own and would overwrite this one.
    socket_.setPeerVerifyMode(QSslSocket::VerifyNone);
    QObject::connect(&socket_, &QSslSocket::encrypted, [this] { wasEncrypted_ = true; });
    QObject::connect(&socket_, &QSslSocket::alertReceived, [this](QSsl::AlertLevel level, QSsl::AlertType type) {
      if (level == QSsl::AlertLevel::Fatal) fatalAlert_ = type;
    });
    if (proxyHeader.isEmpty()) {
      socket_.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    } else {
      socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
      pumpUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; });
      // The header has to go out in the clear, so it is written while the socket is connected but
      // before encryption starts.
      socket_.write(proxyHeader);
      socket_.startClientEncryption();
    }
    // A refused handshake leaves the socket unconnected without an encrypted signal, so either
    // state ends the wait.
    pumpUntil([this] { return wasEncrypted_ || socket_.state() == QAbstractSocket::UnconnectedState; });
  }
  // Also when the server has closed since.
  bool encrypted() const { return wasEncrypted_; }
  QSslSocket& socket() { return socket_; }
  // The fatal alert the server sent, if any.
  std::optional<QSsl::AlertType> fatalAlert() const { return fatalAlert_; }
  void send(const QByteArray& bytes) { socket_.write(bytes); }
  // Drops messages until one has this keyword, and returns it with its end byte, or returns
  // nothing when the wait fails. The zero byte in the prefix makes the keyword match whole:
  // "login" does not find "loginok". What follows the returned message stays buffered for the next
  // call.
  QByteArray nextWith(QByteArrayView keyword) {
    const QByteArray prefix = keyword.toByteArray() + '\0';
    while (pumpUntil([this] {
      buffer_ += socket_.readAll();
      return buffer_.contains('\xED');
    })) {
      const qsizetype end = buffer_.indexOf('\xED');
      const QByteArray message = buffer_.first(end + 1);
      buffer_.remove(0, end + 1);
      if (message.startsWith(prefix)) return message;
    }
    return {};
  }
  // Bytes that arrive ahead of the close are kept in the buffer.
  bool waitClosed() {
    return pumpUntil([this] {
      buffer_ += socket_.readAll();
      return socket_.state() == QAbstractSocket::UnconnectedState;
    });
  }

 private:
  QSslSocket socket_;
  QByteArray buffer_;
  std::optional<QSsl::AlertType> fatalAlert_;
  bool wasEncrypted_ = false;
};
