#include "platform/DataProtection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <array>

namespace {

const QString kMarker = QStringLiteral("vp1:");
using Key = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;

QString keyPath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(QStringLiteral("password.key"));
}

std::optional<Key> loadKey(bool create) {
  if (sodium_init() < 0) return std::nullopt;
  Key key{};
  QFile file(keyPath());
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = file.readAll();
    if (bytes.size() != qsizetype(key.size())) return std::nullopt;
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
  }
  if (!create) return std::nullopt;
  crypto_aead_xchacha20poly1305_ietf_keygen(key.data());
  QDir().mkpath(QFileInfo(keyPath()).absolutePath());
  // Created readable by its owner only, from the first byte on.
  QFile out(keyPath());
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    return loadKey(false);  // someone else created it meanwhile
  if (out.write(reinterpret_cast<const char*>(key.data()), qsizetype(key.size())) != qsizetype(key.size())) {
    out.remove();
    return std::nullopt;
  }
  return key;
}

}  // namespace

namespace DataProtection {

bool IsProtected(const QString& stored) { return stored.startsWith(kMarker); }

std::optional<QString> Protect(const QString& clear) {
  if (clear.isEmpty()) return QString();
  const auto key = loadKey(true);
  if (!key) return std::nullopt;
  const QByteArray plain = clear.toUtf8();
  QByteArray sealed(qsizetype(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES) + plain.size() +
                        qsizetype(crypto_aead_xchacha20poly1305_ietf_ABYTES),
                    Qt::Uninitialized);
  auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
  randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
  unsigned long long sealedLength = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, &sealedLength,
      reinterpret_cast<const unsigned char*>(plain.constData()), static_cast<unsigned long long>(plain.size()),
      nullptr, 0, nullptr, nonce, key->data());
  const QString form = kMarker + QString::fromLatin1(sealed.toBase64());
  if (form.size() > kMaxStoredLength) return std::nullopt;
  return form;
}

QString Unprotect(const QString& stored) {
  if (!IsProtected(stored)) return stored;
  const auto key = loadKey(false);
  if (!key) return {};
  const QByteArray sealed = QByteArray::fromBase64(stored.sliced(kMarker.size()).toLatin1(),
                                                   QByteArray::AbortOnBase64DecodingErrors);
  const auto overhead = qsizetype(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + crypto_aead_xchacha20poly1305_ietf_ABYTES);
  if (sealed.size() < overhead) return {};
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
  const auto* cipher = nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
  const auto cipherLength = static_cast<unsigned long long>(sealed.size()) - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
  QByteArray plain(sealed.size() - overhead, Qt::Uninitialized);
  unsigned long long plainLength = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &plainLength, nullptr,
                                                 cipher, cipherLength, nullptr, 0, nonce, key->data()) != 0)
    return {};
  return QString::fromUtf8(plain.constData(), qsizetype(plainLength));
}

}  // namespace DataProtection
