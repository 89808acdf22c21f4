/*
 * Chooses the server's certificate and loads it into ServerConfig. TlsFiles makes the choice from
 * the options alone, and Reload asks it again, so a start and a reload use the same files.
 * SetUpTls creates the self-signed pair where needed, loads the files, or records in noTlsReason
 * why there is no TLS, which counts as success.
 */
#include "server/app/TlsSetup.h"

#include "server/net/TlsCredentials.h"
#include "server/store/PrivateFiles.h"

#include <QFileInfo>
#include <QSslSocket>

namespace lobbyd {

using namespace Qt::StringLiterals;

std::optional<CertificateFiles> TlsFiles(const Options& options) {
  if (options.noTls) return std::nullopt;
  if (!options.tlsCertificate.isEmpty()) return CertificateFiles{options.tlsCertificate, options.tlsKey};
  // Only the default setup makes its own: a server given another database
  // is one someone configured, and gets TLS when given a certificate.
  if (options.databasePath != DefaultDatabasePath()) return std::nullopt;
  return CertificateFilesIn(QFileInfo(options.databasePath).absolutePath());
}

bool SetUpTls(const Options& options, ServerConfig& config, QString* error) {
  config.tls.reset();
  config.requireTls = options.requireTls;
  config.noTlsReason.clear();
  const std::optional<CertificateFiles> files = TlsFiles(options);
  if (!files) {
    if (options.noTls) {
      config.noTlsReason = u"--no-tls given"_s;
      return true;
    }
    // Neither --no-tls nor a certificate was given here, so it is the database path that ruled TLS
    // out.
    config.noTlsReason = u"no --tls-cert given for a database other than the default one"_s;
    return true;
  }
  if (options.tlsCertificate.isEmpty()) {
    const QString folder = QFileInfo(options.databasePath).absolutePath();
    // The folder has to exist before a certificate can be put into it, and the certificate before
    // it is loaded below. Files given by option skip this step.
    if (!MakePrivateFolder(folder, true, error) || !EnsureSelfSignedCertificate(folder, error)) return false;
  }
  if (!QSslSocket::supportsSsl()) {
    *error = u"TLS is not available (Qt finds no OpenSSL backend); start with --no-tls for plain connections only."_s;
    return false;
  }
  config.tls = LoadTlsCredentials(files->certificate, files->key, error);
  return config.tls.has_value();
}

}  // namespace lobbyd
