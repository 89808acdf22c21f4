#pragma once

#include <QSslCertificate>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QString>

#include <optional>

namespace lobbyd {

// What the server presents to a client that opens with a TLS ClientHello:
// a certificate (with the chain after it in the same file) and its key, both
// PEM. TLS 1.2 at least, with forward-secret AEAD suites only; the client
// is not asked for a certificate.
std::optional<QSslConfiguration> LoadTlsCredentials(const QString& certificateFile, const QString& keyFile,
                                                    QString* error);

// An ephemeral key exchange and an AEAD cipher: every TLS 1.3 suite, and
// TLS 1.2's ECDHE or DHE with GCM or ChaCha20-Poly1305.
bool ForwardSecretAead(const QSslCipher& cipher);

// The certificate's SHA-256 fingerprint as users compare it: "AB:CD:...".
QString Sha256Fingerprint(const QSslCertificate& certificate);

}  // namespace lobbyd
