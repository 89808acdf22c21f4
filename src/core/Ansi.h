#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// Text on the wire and in settings files is one byte per character in the
// Windows-1252 code page. Every byte round-trips: the five bytes the code page
// leaves undefined map to the C1 control characters of the same value.
namespace Ansi {

QString decode(QByteArrayView bytes);
void decodeAppend(QByteArrayView bytes, QString& out);
// A character the code page lacks becomes "?".
QByteArray encode(QStringView text);
// The byte of one UTF-16 unit; nothing when the code page lacks it (a
// surrogate is never in it).
std::optional<char> byteOf(char16_t unit);

}  // namespace Ansi
