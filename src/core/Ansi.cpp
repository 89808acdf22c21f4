/*
 * Converts between Windows-1252 bytes and UTF-16 through one table for 0x80 to 0x9F, read by index
 * when decoding and searched when encoding.
 */
#include "Ansi.h"

#include <array>

namespace {

// 0x80..0x9F; everything else maps to the code point of the same value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char16_t toUnicode(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t{byte};
}

}  // namespace

namespace Ansi {

// The euro sign stands first in the table and gives 0x80, while U+0080 itself is not in it and
// gives nothing.
std::optional<char> ByteOf(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == unit) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

QString Decode(QByteArrayView bytes) {
  QString out;
  DecodeAppend(bytes, out);
  return out;
}

void DecodeAppend(QByteArrayView bytes, QString& out) {
  const qsizetype start = out.size();
  out.resize(start + bytes.size());
  // Taken after the resize, which may move the text; start skips what out already held.
  char16_t* dst = reinterpret_cast<char16_t*>(out.data()) + start;
  for (const char c : bytes) *dst++ = toUnicode(static_cast<unsigned char>(c));
}

QByteArray Encode(QStringView text) {
  // One byte per unit is the most needed; each surrogate pair saves one, so a, a pair and b take
  // four units but three bytes, and the end is cut off below.
  QByteArray out(text.size(), Qt::Uninitialized);
  char* dst = out.data();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    // A surrogate pair is one character the code page lacks: one "?".
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    *dst++ = ByteOf(unit).value_or('?');
  }
  out.truncate(dst - out.data());
  return out;
}

}  // namespace Ansi
