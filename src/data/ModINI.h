#pragma once

#include <QString>

// Settings files in the program folder. Nothing is cached: every call reads
// or writes the file at once.
namespace ModINI {

// The empty text when the file, the section or the key is missing; at most
// 254 characters.
QString ReadINI(const QString& section, const QString& key, const QString& file);
// A switch is on only when it reads strictly as the number 1; anything else,
// a missing key included, is off.
bool ReadSwitch(const QString& section, const QString& key, const QString& file);
// Creates the file, section or key as needed; a failed write is not reported.
void WriteINI(const QString& section, const QString& key, const QString& value, const QString& file);
// An ordinary file (not a folder, not hidden) relative to the program folder,
// such as "config.ini" or "Music/theme.mid".
bool FileExists(const QString& name);

// config.ini in the program folder.
QString ConfigFile();

// The remembered password: stored only in its protected form. One that
// cannot be protected into a settings value is not remembered (empty).
void WriteRememberedPassword(const QString& password, const QString& file);
// A clear value from an older file is read as it stands.
QString ReadRememberedPassword(const QString& file);

}  // namespace ModINI
