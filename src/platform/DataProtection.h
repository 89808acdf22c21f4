#pragma once

#include <QString>

#include <optional>

// Protects a text for the current user: XChaCha20-Poly1305 under a random key
// kept in the user's config folder (mode 0600). The protected form is one
// line of text that starts with a marker, so an older clear-text value is
// still told apart.
//
// A key that cannot be used (the wrong size, not an ordinary file, not
// readable) is replaced by a new one the next time a text is protected; what
// the old key protected then reads as empty. A key that others may read is
// made the owner's alone.
namespace DataProtection {

inline constexpr qsizetype kMaxStoredLength = 254;

// Whether the protected form of the text fits kMaxStoredLength characters.
bool Fits(const QString& clear);

// The protected form; the empty text stays empty. Empty (no value) when the
// key cannot be had or the form would not fit kMaxStoredLength characters.
std::optional<QString> Protect(const QString& clear);

// The clear text of a stored value: a value without the marker is taken as
// it stands (an older clear password); a marked value that cannot be
// unprotected (another user, a lost key, damage) gives the empty text.
QString Unprotect(const QString& stored);
// The same, with nothing for a marked value that cannot be unprotected.
std::optional<QString> TryUnprotect(const QString& stored);

// Where the key is kept.
QString KeyPath();

bool IsProtected(const QString& stored);

}  // namespace DataProtection
