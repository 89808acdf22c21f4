/*
 * Creates and checks the TLS certificate and key that are kept as two PEM files in a folder.
 * EnsureSelfSignedCertificate returns early when both files exist; otherwise it generates a P-256
 * key, has makeCertificate build and sign a certificate for it, writes both to memory as PEM and
 * then replaces the files, key first. KeyMatchesCertificate goes the other way, parsing two PEM
 * texts and comparing the public halves. OpenSSL objects are mostly held in unique_ptr aliases, so
 * the early returns free them.
 */
#include "server/net/Certificates.h"

#include "core/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace lobbyd {

using namespace Qt::StringLiterals;

namespace {

constexpr long kValidDays = 3650;  // pinned, not CA-verified: expiry would only break the pin

// Takes the free function as a template argument, so the deleter has no state and the pointers
// stay the size of a raw one.
template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using Extension = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

QByteArray bioBytes(BIO* bio) {
  char* data = nullptr;
  // The data pointer belongs to the BIO; the QByteArray copies it, so the result outlives the BIO.
  const long size = BIO_get_mem_data(bio, &data);
  return QByteArray(data, size);
}

// Never a passphrase prompt on the terminal: an encrypted key is refused.
int noPassphrase(char*, int, int, void*) { return 0; }

// The BIO reads straight from the bytes without copying them, so they must outlive it.
Bio readBio(const QByteArray& bytes) { return Bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size()))); }

bool addExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The certificate is passed as both issuer and subject because it signs itself.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  const Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
  // X509_add_ext stores a copy, so the local extension is still freed here; -1 appends it at the
  // end.
  return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

Certificate makeCertificate(EVP_PKEY* key) {
  Certificate certificate(X509_new());
  unsigned char serial[16];
  if (!certificate || RAND_bytes(serial, sizeof serial) != 1) return nullptr;
  serial[0] &= 0x7F;  // a positive number
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  // Writes into the serial number the certificate already owns, so nothing returned here needs
  // freeing.
  const bool serialSet = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
  BN_free(number);
  X509_NAME* name = X509_get_subject_name(certificate.get());
  const auto commonName = reinterpret_cast<const unsigned char*>("localhost");
  // Order matters in this chain. Version 2 is X.509 v3, counted from zero, which extensions
  // require. The start lies an hour back for clients whose clocks run behind, and the end is 3650
  // * 24 * 3600 = 315360000 seconds ahead. The issuer is copied from the subject, so both name
  // entries come first, and signing comes last because the signature covers all the rest.
  if (!serialSet || X509_set_version(certificate.get(), 2) != 1 ||
      !X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600) ||
      !X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kValidDays * 24 * 3600) ||
      X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, commonName, -1, -1, 0) != 1 ||
      X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Vintrel lobby"), -1,
                                 -1, 0) != 1 ||
      X509_set_issuer_name(certificate.get(), name) != 1 || X509_set_pubkey(certificate.get(), key) != 1 ||
      !addExtension(certificate.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1") ||
      !addExtension(certificate.get(), NID_basic_constraints, "critical,CA:FALSE") ||
      !addExtension(certificate.get(), NID_ext_key_usage, "serverAuth") ||
      X509_sign(certificate.get(), key, EVP_sha256()) == 0)
    return nullptr;
  return certificate;
}

}  // namespace

CertificateFiles CertificateFilesIn(const QString& folder) {
  const QDir dir(folder);
  return {dir.filePath(u"tls-certificate.pem"_s), dir.filePath(u"tls-key.pem"_s)};
}

bool EnsureSelfSignedCertificate(const QString& folder, QString* error) {
  const CertificateFiles files = CertificateFilesIn(folder);
  // One missing file is enough to make both anew, since a new certificate needs its own key. Only
  // existence is checked; the contents are not read.
  if (QFileInfo::exists(files.certificate) && QFileInfo::exists(files.key)) return true;
  if (!QDir().mkpath(folder)) {
    *error = u"cannot make the folder %1"_s.arg(folder);
    return false;
  }
  const Key key(EVP_EC_gen("P-256"));
  const Certificate certificate = key ? makeCertificate(key.get()) : nullptr;
  const Bio keyPem(BIO_new(BIO_s_mem()));
  const Bio certificatePem(BIO_new(BIO_s_mem()));
  if (!certificate || !keyPem || !certificatePem ||
      PEM_write_bio_PrivateKey(keyPem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
      PEM_write_bio_X509(certificatePem.get(), certificate.get()) != 1) {
    *error = u"could not make a self-signed certificate"_s;
    return false;
  }
  // The key first: a certificate without its key is made anew next time.
  const SaveOutcome keySaved =
      ReplaceFile(TheFileSystem(), files.key, bioBytes(keyPem.get()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // If the key could not be saved, its outcome is passed on and the certificate is not written, so
  // the single check below reports whichever step failed.
  const SaveOutcome certificateSaved =
      keySaved ? ReplaceFile(TheFileSystem(), files.certificate, bioBytes(certificatePem.get())) : keySaved;
  if (!certificateSaved) {
    *error = u"cannot write the certificate in %1: %2"_s.arg(folder, certificateSaved.reason);
    return false;
  }
  return true;
}

bool KeyMatchesCertificate(const QByteArray& certificatePem, const QByteArray& keyPem) {
  const Bio certificateBio = readBio(certificatePem);
  const Bio keyBio = readBio(keyPem);
  const Certificate certificate(PEM_read_bio_X509(certificateBio.get(), nullptr, noPassphrase, nullptr));
  const Key key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, noPassphrase, nullptr));
  // Text that does not parse, or a key that needs a passphrase, leaves a null pointer and gives
  // false, the same answer as a mismatch.
  return certificate && key && X509_check_private_key(certificate.get(), key.get()) == 1;
}

}  // namespace lobbyd
