#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// Text on the wire and in settings files is one byte per character in the
// Windows-1252 code page. Every byte round-trips: the five bytes the code page
// leaves undefined map to the C1 control characters of the same value.
namespace Ansi {

QString Decode(QByteArrayView bytes);
void DecodeAppend(QByteArrayView bytes, QString& out);
// A character the code page lacks becomes "?".
QByteArray Encode(QStringView text);
// The byte of one UTF-16 unit; nothing when the code page lacks it (a
// surrogate is never in it).
std::optional<char> ByteOf(char16_t unit);

}  // namespace Ansi
