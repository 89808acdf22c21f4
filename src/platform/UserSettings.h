#pragma once

#include <QString>

// The per-user settings store of application "Vintrel". Never cached: every
// read goes to the store.
namespace UserSettings {

// The empty text when the value was never written.
QString Read(const QString& section, const QString& key);
void Write(const QString& section, const QString& key, const QString& value);

}  // namespace UserSettings
