/*
 * Brings changed files into a running server: the log file first, then the certificate pair that
 * TlsFiles names for the same options as at the start.
 */
#include "server/app/Reload.h"

#include "server/Server.h"
#include "server/app/TlsSetup.h"
#include "server/net/TlsCredentials.h"

namespace lobbyd {

using namespace Qt::StringLiterals;

void Reload(Server& server, const Options& options) {
  server.log().write(u"reloading"_s);
  QString error;
  // Comes before the TLS part so that its messages go to the newly opened file; a failure here
  // does not stop the certificate from being reloaded.
  if (!server.log().reopen(&error))
    server.log().write(Severity::Error, u"the log file was not opened anew: %1"_s.arg(error));
  const std::optional<CertificateFiles> files = TlsFiles(options);
  // A server started without TLS stays without it: a reload replaces a certificate but does not
  // switch TLS on.
  if (!files || !server.config().tls) return;
  const std::optional<QSslConfiguration> tls = LoadTlsCredentials(files->certificate, files->key, &error);
  if (!tls) {
    server.log().write(Severity::Error,
                       u"the TLS certificate was not reloaded, the one before still serves: %1"_s.arg(error));
    return;
  }
  server.useTls(*tls);
  server.log().write(
      u"TLS certificate reloaded; SHA-256 fingerprint %1"_s.arg(Sha256Fingerprint(tls->localCertificate())));
}

}  // namespace lobbyd
