#include "server/net/TlsCredentials.h"

#include "core/Fingerprint.h"
#include "server/net/Certificates.h"

#include <QFile>
#include <QSslCipher>
#include <QSslKey>

namespace lobbyd {

using namespace Qt::StringLiterals;

namespace {

std::optional<QByteArray> readFile(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = u"cannot read %1: %2"_s.arg(path, file.errorString());
    return std::nullopt;
  }
  return file.readAll();
}

// The key file names no algorithm; the PEM header or a try of each does.
QSslKey readKey(const QByteArray& pem) {
  // Parsing with the wrong algorithm gives a null key, so the first that is not null settles it. A
  // null result means none fitted, as with a passphrase-protected key.
  for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
    QSslKey key(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
    if (!key.isNull()) return key;
  }
  return {};
}

}  // namespace

bool ForwardSecretAead(const QSslCipher& cipher) {
  const QString name = cipher.name();
  if (cipher.protocol() == QSsl::TlsV1_3) return true;  // every TLS 1.3 suite is both
  if (cipher.protocol() != QSsl::TlsV1_2) return false;
  const bool ephemeral = name.startsWith(u"ECDHE-"_s) || name.startsWith(u"DHE-"_s);
  const bool aead = name.contains(u"-GCM-"_s) || name.contains(u"CHACHA20"_s);
  return ephemeral && aead;
}

std::optional<QSslConfiguration> LoadTlsCredentials(const QString& certificateFile, const QString& keyFile,
                                                    QString* error) {
  const std::optional<QByteArray> certificatePem = readFile(certificateFile, error);
  if (!certificatePem) return std::nullopt;
  const std::optional<QByteArray> keyPem = readFile(keyFile, error);
  if (!keyPem) return std::nullopt;
  const QList<QSslCertificate> chain = QSslCertificate::fromData(*certificatePem, QSsl::Pem);
  if (chain.isEmpty() || chain.first().isNull()) {
    *error = u"%1 holds no PEM certificate"_s.arg(certificateFile);
    return std::nullopt;
  }
  const QSslKey key = readKey(*keyPem);
  if (key.isNull()) {
    *error = u"%1 holds no unencrypted PEM private key"_s.arg(keyFile);
    return std::nullopt;
  }
  if (!KeyMatchesCertificate(chain.first().toPem(), *keyPem)) {
    *error = u"the key in %1 does not belong to the certificate in %2"_s.arg(keyFile, certificateFile);
    return std::nullopt;
  }
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setLocalCertificateChain(chain);
  configuration.setPrivateKey(key);
  configuration.setProtocol(QSsl::TlsV1_2OrLater);
  // A recorded session stays secret when the key leaks later, and no suite
  // with a MAC-then-encrypt mode is offered.
  QList<QSslCipher> ciphers = QSslConfiguration::supportedCiphers();
  ciphers.removeIf([](const QSslCipher& cipher) { return !ForwardSecretAead(cipher); });
  configuration.setCiphers(ciphers);
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
  return configuration;
}

// The shared helper, by its global name: the certificate would convert from
// the bytes and call this one again.
QString Sha256Fingerprint(const QSslCertificate& certificate) { return ::Sha256Fingerprint(certificate.toDer()); }

}  // namespace lobbyd
