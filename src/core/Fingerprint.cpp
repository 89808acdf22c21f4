/*
 * Writes the 32 digest bytes as 95 characters of colon-separated hex.
 */
#include "core/Fingerprint.h"

#include <QCryptographicHash>

QString Sha256Fingerprint(QByteArrayView der) {
  return QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex(':').toUpper());
}
