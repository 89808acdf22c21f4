#pragma once

#include <QSslCertificate>
#include <QString>

// Whether to trust a lobby server's certificate that the system's
// authorities do not vouch for: only the one the user pinned.
namespace ServerTrust {

// SHA-256 of the certificate as users compare it: "AB:CD:...", 32 pairs.
QString Fingerprint(const QSslCertificate& certificate);

// A pinned fingerprint as a user may write it (hex, any case, colons or
// spaces optional) in the form Fingerprint gives; empty unless it is 64 hex
// digits.
QString Normalized(const QString& pinned);

// A fingerprint as two lines of sixteen pairs, so two can be compared half
// by half; a pinned text that is no fingerprint, as it stands.
QString InTwoLines(const QString& fingerprint);

enum class Verdict { Trust, Ask, Refuse, Unreadable };
// Trust the pinned certificate, ask when nothing is pinned, refuse another;
// a pin that is no fingerprint refuses every certificate (Unreadable), so
// that a mistyped pin never turns into a question about a stranger's.
Verdict Judge(const QString& fingerprint, const QString& pinned);

}  // namespace ServerTrust
