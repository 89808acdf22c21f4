/*
 * Runs the openssl command line in a given folder to make keys and certificates, then loads the
 * resulting files into Qt types. The authority comes first because its key and certificate sign
 * the last one. Any failed command or unreadable result makes the whole set come back as nullopt,
 * so a caller never gets a partly filled one.
 */
#include "TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// Relative file names in the arguments resolve inside the folder because it is the working
// directory. A missing program, a run over 30 seconds, a crash and a nonzero exit code all give
// false.
bool openssl(const QString& folder, const QStringList& arguments) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.start(QStringLiteral("openssl"), arguments);
  return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Each use makes a new P-256 key; -nodes leaves it unencrypted, so load() can read it without a
// passphrase.
const QStringList kKey = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                          QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes")};

// Leaves name.key and name.pem in the folder, valid for two days. The extensions go last, as
// further command line arguments.
bool selfSigned(const QString& folder, const QString& name, const QString& subject, const QStringList& extensions) {
  return openssl(folder, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + kKey +
                             QStringList{QStringLiteral("-keyout"), name + QStringLiteral(".key"),
                                         QStringLiteral("-out"), name + QStringLiteral(".pem"), QStringLiteral("-days"),
                                         QStringLiteral("2"), QStringLiteral("-subj"), subject} +
                             extensions);
}

std::optional<TestCertificates::Identity> load(const QString& folder, const QString& name) {
  QFile key(QDir(folder).filePath(name + QStringLiteral(".key")));
  if (!key.open(QIODevice::ReadOnly)) return std::nullopt;
  // fromPath returns a list, and value(0) of an empty one is a null certificate, so a missing or
  // unreadable .pem ends in the check below. The key type must stay Ec to match kKey.
  TestCertificates::Identity identity{
      QSslCertificate::fromPath(QDir(folder).filePath(name + QStringLiteral(".pem"))).value(0),
      QSslKey(key.readAll(), QSsl::Ec)};
  if (identity.certificate.isNull() || identity.key.isNull()) return std::nullopt;
  return identity;
}

}  // namespace

std::optional<TestCertificates> MakeTestCertificates(const QString& folder) {
  const QStringList localhost = {QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost")};
  // The x509 command that signs the request reads its extensions from a file, while the
  // self-signed certificates take the same host name through -addext.
  QFile extensions(QDir(folder).filePath(QStringLiteral("signed.ext")));
  if (!extensions.open(QIODevice::WriteOnly) || extensions.write("subjectAltName=DNS:localhost\n") < 0)
    return std::nullopt;
  // Closing flushes the buffered text to disk before openssl, a separate process, reads it.
  extensions.close();
  // The || chain stops at the first failure and its order matters: the authority's files and
  // signed.csr must exist before the last command uses them.
  if (!selfSigned(folder, QStringLiteral("authority"), QStringLiteral("/CN=Vintrel test authority"),
                  {QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                   QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign")}) ||
      !selfSigned(folder, QStringLiteral("self"), QStringLiteral("/CN=localhost"), localhost) ||
      !selfSigned(folder, QStringLiteral("other"), QStringLiteral("/CN=localhost"), localhost) ||
      !openssl(folder, QStringList{QStringLiteral("req")} + kKey +
                           QStringList{QStringLiteral("-keyout"), QStringLiteral("signed.key"), QStringLiteral("-out"),
                                       QStringLiteral("signed.csr"), QStringLiteral("-subj"),
                                       QStringLiteral("/CN=localhost")}) ||
      !openssl(folder, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                        QStringLiteral("signed.csr"), QStringLiteral("-CA"), QStringLiteral("authority.pem"),
                        QStringLiteral("-CAkey"), QStringLiteral("authority.key"), QStringLiteral("-CAcreateserial"),
                        QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-out"),
                        QStringLiteral("signed.pem"), QStringLiteral("-extfile"), QStringLiteral("signed.ext")}))
    return std::nullopt;
  TestCertificates made;
  // Only the authority's certificate is loaded; its key stays in the folder, needed by openssl
  // alone.
  made.authority = QSslCertificate::fromPath(QDir(folder).filePath(QStringLiteral("authority.pem"))).value(0);
  const auto signedOne = load(folder, QStringLiteral("signed"));
  const auto self = load(folder, QStringLiteral("self"));
  const auto other = load(folder, QStringLiteral("other"));
  if (made.authority.isNull() || !signedOne || !self || !other) return std::nullopt;
  made.signedByAuthority = *signedOne;
  made.selfSigned = *self;
  made.otherSelfSigned = *other;
  return made;
}
