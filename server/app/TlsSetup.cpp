#include "server/app/TlsSetup.h"

#include "server/net/Certificates.h"
#include "server/net/TlsCredentials.h"

#include <QFileInfo>
#include <QSslSocket>

namespace lobbyd {

using namespace Qt::StringLiterals;

bool SetUpTls(const Options& options, ServerConfig& config, QString* error) {
  config.tls.reset();
  config.requireTls = options.requireTls;
  config.noTlsReason.clear();
  if (options.noTls) {
    config.noTlsReason = u"--no-tls given"_s;
    return true;
  }
  CertificateFiles files{options.tlsCertificate, options.tlsKey};
  if (files.certificate.isEmpty()) {
    // Only the default setup makes its own: a server given another database
    // is one someone configured, and gets TLS when given a certificate.
    if (options.databasePath != DefaultDatabasePath()) {
      // Refusing every plain client with nothing else to offer would take no one.
      if (options.requireTls) {
        *error = u"--require-tls needs --tls-cert and --tls-key with a database other than the default one."_s;
        return false;
      }
      config.noTlsReason = u"no --tls-cert given for a database other than the default one"_s;
      return true;
    }
    const QString folder = QFileInfo(options.databasePath).absolutePath();
    if (!EnsureSelfSignedCertificate(folder, error)) return false;
    files = CertificateFilesIn(folder);
  }
  if (!QSslSocket::supportsSsl()) {
    *error = u"TLS is not available (Qt finds no OpenSSL backend); start with --no-tls for plain connections only."_s;
    return false;
  }
  config.tls = LoadTlsCredentials(files.certificate, files.key, error);
  return config.tls.has_value();
}

}  // namespace lobbyd
