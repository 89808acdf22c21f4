#pragma once

#include <QString>

#include <optional>

// What this program opens as a settings file must be one: a FIFO would hold
// the open for ever, a device such as /dev/zero never ends, a folder cannot
// be read. A link is followed to what it names.
namespace RegularFile {

constexpr qint64 kLargestSettingsFile = 16 * 1024 * 1024;

// Why `path` cannot be opened as a settings file ("config.ini is not a
// regular file"); none when it is a regular file of at most `largest` bytes,
// or is not there at all.
std::optional<QString> Problem(const QString& path, qint64 largest = kLargestSettingsFile);

}  // namespace RegularFile
