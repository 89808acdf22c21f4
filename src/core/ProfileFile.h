#pragma once

#include "core/AtomicFile.h"

#include <QList>
#include <QString>

// Private-profile (INI) files: "[section]" lines and "key=value" lines below
// them, in Windows-1252.
//
// Section and key names match without regard to case. A value is read with
// the spaces around it removed and one pair of surrounding quotes removed, so
// Write quotes a value that begins or ends with a space or a quote, and every
// value round-trips. Reads are cut at 254 characters. A write creates the
// file, the section or the key as needed, keeps every other line and the
// file's line endings, and replaces the file atomically. A line break inside a
// value is written as a space, so a value can never add a line, key or section.
// A UTF-8 byte-order mark at the start of the file is skipped when reading
// and kept when writing.
namespace ProfileFile {

constexpr qsizetype kMaxValueLength = 254;

// The empty text when the file, the section or the key is missing.
QString Read(const QString& section, const QString& key, const QString& path);

struct Entry {
  QString section;
  QString key;
  QString value;
};

// Sets every entry, in order, with one write of the file. When the file
// could not be written the old one is unchanged and the outcome says why.
SaveOutcome Write(const QList<Entry>& entries, const QString& path, FileStore& files = TheFileSystem());
SaveOutcome Write(const QString& section, const QString& key, const QString& value, const QString& path,
                  FileStore& files = TheFileSystem());

}  // namespace ProfileFile
