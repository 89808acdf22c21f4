#pragma once

#include <QString>

#include <optional>

// Protects a text for the current user: XChaCha20-Poly1305 under a random key
// kept in the user's config folder (mode 0600). The protected form is one
// line of text that starts with a marker, so an older clear-text value is
// still told apart.
namespace DataProtection {

inline constexpr qsizetype kMaxStoredLength = 254;

// The protected form; the empty text stays empty. Empty (no value) when the
// key cannot be had or the form would not fit kMaxStoredLength characters.
std::optional<QString> Protect(const QString& clear);

// The clear text of a stored value: a value without the marker is taken as
// it stands (an older clear password); a marked value that cannot be
// unprotected (another user, a lost key, damage) gives the empty text.
QString Unprotect(const QString& stored);

bool IsProtected(const QString& stored);

}  // namespace DataProtection
