#pragma once

#include <QString>

// The per-user settings store of application "Vintrel". Never cached: every
// read goes to the store.
namespace UserSettings {

// The empty text when the value was never written.
QString Read(const QString& section, const QString& key);
// False when the store could not be written. A lock file that a crash left
// behind, naming no live holder, is cleared first instead of waited out.
bool Write(const QString& section, const QString& key, const QString& value);
// The store's file.
QString FilePath();
// Removes the store's lock file when it names no live holder (empty or
// unreadable); true when it did.
bool ClearAbandonedLock(const QString& lockPath);

}  // namespace UserSettings
