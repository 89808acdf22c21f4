/*
 * Seals a short text with a key from a file and stores it as a marker plus the base64 of nonce,
 * ciphertext and tag, in that order. Protect and TryUnprotect both get the key through loadKey,
 * but only Protect lets it make a new one. No key is cached between calls: each call that needs it
 * reads the file again. Failures come back as no value, except from Unprotect, which turns them
 * into the empty text.
 */
#include "platform/DataProtection.h"

#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <array>

namespace {

const QString kMarker = QStringLiteral("vp1:");
using Key = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOthers =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;

constexpr qsizetype kOverhead =
    qsizetype(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + crypto_aead_xchacha20poly1305_ietf_ABYTES);

// The stored key, when it is one. Only an ordinary file is opened, so a
// pipe put in its place cannot stall the program.
std::optional<Key> readKey() {
  const QString path = DataProtection::KeyPath();
  const QFileInfo info(path);
  if (!info.isFile()) return std::nullopt;
  // When the mode cannot be tightened the key counts as unusable, so loadKey goes on to replace it
  // if it may create one.
  if ((info.permissions() & kOthers) && !QFile::setPermissions(path, kOwnerOnly)) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  Key key{};
  // Asks for one byte more than a key has, so a file that is too long fails the size check instead
  // of being cut to fit.
  const QByteArray bytes = file.read(qsizetype(key.size()) + 1);
  if (bytes.size() != qsizetype(key.size())) return std::nullopt;
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return key;
}

// A missing or unusable key is replaced when `create` is set. The new key is
// written whole and owner-only, or not at all.
std::optional<Key> loadKey(bool create) {
  if (sodium_init() < 0) return std::nullopt;
  if (auto key = readKey()) return key;
  if (!create) return std::nullopt;
  Key key{};
  crypto_aead_xchacha20poly1305_ietf_keygen(key.data());
  const QString path = DataProtection::KeyPath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  const QByteArrayView bytes(reinterpret_cast<const char*>(key.data()), qsizetype(key.size()));
  if (!ReplaceFile(TheFileSystem(), path, bytes, kOwnerOnly)) return std::nullopt;
  // Another instance may have replaced it at the same moment: use what is stored.
  return readKey();
}

}  // namespace

namespace DataProtection {

QString KeyPath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
      .filePath(QStringLiteral("password.key"));
}

// Base64 turns every started group of 3 bytes into 4 characters. With 40 bytes of nonce and tag,
// 146 bytes of UTF-8 make 186, then 248 characters, 252 with the marker; 147 bytes would make 256,
// over the limit.
bool Fits(const QString& clear) {
  const qsizetype sealed = kOverhead + clear.toUtf8().size();
  return kMarker.size() + (sealed + 2) / 3 * 4 <= kMaxStoredLength;
}

bool IsProtected(const QString& stored) { return stored.startsWith(kMarker); }

std::optional<QString> Protect(const QString& clear) {
  // Needs no key, and reads back as empty because it carries no marker.
  if (clear.isEmpty()) return QString();
  if (!Fits(clear)) return std::nullopt;
  const auto key = loadKey(true);
  if (!key) return std::nullopt;
  const QByteArray plain = clear.toUtf8();
  QByteArray sealed(qsizetype(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES) + plain.size() +
                        qsizetype(crypto_aead_xchacha20poly1305_ietf_ABYTES),
                    Qt::Uninitialized);
  auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
  // A new nonce for each call, so the same text never reuses one under this key; it is stored in
  // front because decryption needs it.
  randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
  unsigned long long sealedLength = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, &sealedLength,
      reinterpret_cast<const unsigned char*>(plain.constData()), static_cast<unsigned long long>(plain.size()),
      nullptr, 0, nullptr, nonce, key->data());
  return kMarker + QString::fromLatin1(sealed.toBase64());
}

QString Unprotect(const QString& stored) { return TryUnprotect(stored).value_or(QString()); }

std::optional<QString> TryUnprotect(const QString& stored) {
  if (!IsProtected(stored)) return stored;
  // Never creates a key here: a new one could not open this value.
  const auto key = loadKey(false);
  if (!key) return std::nullopt;
  const QByteArray sealed = QByteArray::fromBase64(stored.sliced(kMarker.size()).toLatin1(),
                                                   QByteArray::AbortOnBase64DecodingErrors);
  // Damaged base64 decodes to nothing and ends here too. Without this check the lengths below
  // would go under zero.
  if (sealed.size() < kOverhead) return std::nullopt;
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
  const auto* cipher = nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
  const auto cipherLength = static_cast<unsigned long long>(sealed.size()) - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
  QByteArray plain(sealed.size() - kOverhead, Qt::Uninitialized);
  unsigned long long plainLength = 0;
  // The tag is verified as well, so a wrong key or a changed byte gives no value rather than
  // garbled text.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &plainLength, nullptr,
                                                 cipher, cipherLength, nullptr, 0, nonce, key->data()) != 0)
    return std::nullopt;
  return QString::fromUtf8(plain.constData(), qsizetype(plainLength));
}

}  // namespace DataProtection
