/*
 * Brings certificates and pins to one spelling, upper-case pairs with colons, so that plain string
 * equality can decide. Judge and InTwoLines both rely on Normalized for this.
 */
#include "platform/ServerTrust.h"

#include "core/Fingerprint.h"

namespace ServerTrust {

namespace {
constexpr qsizetype kHexDigits = 64;

bool isHexDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
}  // namespace

QString Fingerprint(const QSslCertificate& certificate) { return Sha256Fingerprint(certificate.toDer()); }

QString Normalized(const QString& pinned) {
  QByteArray hex;
  for (const QChar c : pinned) {
    if (c == u':' || c == u' ') continue;
    if (!isHexDigit(c)) return {};
    hex.append(c.toLatin1());
  }
  if (hex.size() != kHexDigits) return {};
  return QString::fromLatin1(QByteArray::fromHex(hex).toHex(':').toUpper());
}

QString InTwoLines(const QString& fingerprint) {
  const QString normal = Normalized(fingerprint);
  if (normal.isEmpty()) return fingerprint;
  constexpr qsizetype kHalf = 16 * 3;  // "AB:" sixteen times
  // The 32 pairs take 95 characters: the first 47 are kept, the colon at index 47 gives way to the
  // line break, and the rest starts at 48.
  return normal.left(kHalf - 1) + u'\n' + normal.mid(kHalf);
}

Verdict Judge(const QString& fingerprint, const QString& pinned) {
  // Must come first: Normalized also returns nothing for blank text, which would then read as
  // Unreadable.
  if (pinned.trimmed().isEmpty()) return Verdict::Ask;
  const QString pin = Normalized(pinned);
  if (pin.isEmpty()) return Verdict::Unreadable;
  return pin == fingerprint ? Verdict::Trust : Verdict::Refuse;
}

}  // namespace ServerTrust
