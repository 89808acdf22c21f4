#pragma once

#include "core/ProfileFile.h"

#include <QList>
#include <QString>

#include <optional>

// Settings files in the program folder. Nothing is cached: every call reads
// or writes the file at once.
namespace ModINI {

// The empty text when the file, the section or the key is missing; at most
// 254 characters.
QString ReadINI(const QString& section, const QString& key, const QString& file);
// A switch is on only when it reads strictly as the number 1; anything else,
// a missing key included, is off.
bool ReadSwitch(const QString& section, const QString& key, const QString& file);
// Creates the file, section or key as needed; a failed write is not reported
// and leaves the old file as it was.
void WriteINI(const QString& section, const QString& key, const QString& value, const QString& file);
// Every key in one write of the file: all of them are stored, or none.
SaveOutcome WriteINIKeys(const QList<ProfileFile::Entry>& entries, const QString& file);
// One box for a burst of writes that failed.
void ReportNotSaved(const QString& file, const SaveOutcome& outcome);
// An ordinary file (not a folder, not hidden) relative to the program folder,
// such as "config.ini" or "Music/theme.mid".
bool FileExists(const QString& name);

// config.ini in the program folder.
QString ConfigFile();

// The remembered password: stored only in its protected form. The entry that
// stores it: empty for one too long to be stored protected (it is not
// remembered); nothing when it cannot be protected at all (no usable key),
// so the stored value stays rather than being overwritten with nothing.
std::optional<ProfileFile::Entry> RememberedPasswordEntry(const QString& password);
// Writes that entry; false when the password could not be kept.
bool WriteRememberedPassword(const QString& password, const QString& file);
// A clear value from an older file is read as it stands; a protected value
// that cannot be unprotected (another user's or a lost key) reads as nothing.
std::optional<QString> RememberedPassword(const QString& file);
QString ReadRememberedPassword(const QString& file);
// Tells the user that "Remember me?" could not keep the password.
void ReportPasswordNotKept();

}  // namespace ModINI
