#pragma once

#include <QByteArray>
#include <QString>

namespace lobbyd {

struct CertificateFiles {
  QString certificate;
  QString key;
};

// The certificate and key files in a data folder.
CertificateFiles CertificateFilesIn(const QString& folder);

// Makes a self-signed certificate for localhost and its key in `folder`
// unless both are there already, so its fingerprint stays the same from one
// start to the next. The key file is readable by its owner only.
bool EnsureSelfSignedCertificate(const QString& folder, QString* error);

// True when the PEM private key is the one the PEM certificate names.
bool KeyMatchesCertificate(const QByteArray& certificatePem, const QByteArray& keyPem);

}  // namespace lobbyd
