/*
 * Converts between text and numbers without consulting the locale. Two readers do the parsing:
 * LeadingNumber takes what it can and stops, while StrictNumber accepts the whole text or nothing.
 * Both copy the characters they accept into an ASCII string for std::from_chars. The integer
 * readings send the resulting double through roundInto, which rounds before it checks the range.
 */
#include "Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

template <typename Int>
std::optional<Int> roundInto(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);  // default mode: half to even
  // Checked after rounding: for a byte, 255.4 becomes 255 and passes, while 255.5 becomes 256 and
  // is refused. The limits of the 8, 16 and 32-bit types used here are exact as doubles.
  if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<Int>::max()))
    return std::nullopt;
  return static_cast<Int>(rounded);
}

double toDouble(const std::string& ascii) {
  double value = 0;
  std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  return value;
}

}  // namespace

namespace Numbers {

double LeadingNumber(QStringView text) {
  std::string ascii;
  qsizetype i = 0;
  const auto skipSpaces = [&] {
    while (i < text.size() && text[i] == u' ') ++i;
  };
  skipSpaces();
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    // The sign is kept apart and applied at the end; spaces may follow it, so "- 5" reads -5.
    negative = text[i] == u'-';
    ++i;
  }
  bool seenPoint = false;
  bool seenDigit = false;
  for (skipSpaces(); i < text.size(); skipSpaces()) {
    const QChar c = text[i];
    if (isDigit(c)) {
      ascii.push_back(static_cast<char>(c.unicode()));
      seenDigit = true;
    } else if (c == u'.' && !seenPoint) {
      ascii.push_back('.');
      seenPoint = true;
    } else {
      // A second point, an exponent letter or any other character ends the number: "1.2.3" gives
      // 1.2 and "1e5" gives 1.
      break;
    }
    ++i;
  }
  if (!seenDigit) return 0.0;
  if (ascii.front() == '.') ascii.insert(ascii.begin(), '0');
  const double value = toDouble(ascii);
  return negative ? -value : value;
}

std::optional<double> StrictNumber(QStringView text) {
  const QStringView t = text.trimmed();
  qsizetype i = 0;
  std::string ascii;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
    // A plus sign is accepted but not copied, because from_chars refuses a leading one.
    if (t[i] == u'-') ascii.push_back('-');
    ++i;
  }
  qsizetype digits = 0;
  const auto readDigits = [&] {
    qsizetype n = 0;
    for (; i < t.size() && isDigit(t[i]); ++i, ++n) ascii.push_back(static_cast<char>(t[i].unicode()));
    return n;
  };
  digits += readDigits();
  if (i < t.size() && t[i] == u'.') {
    ascii.push_back('.');
    ++i;
    digits += readDigits();
  }
  // Digits on one side of the point are enough: "5." and ".5" pass, "." does not.
  if (digits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
    ascii.push_back('e');
    ++i;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ascii.push_back(static_cast<char>(t[i++].unicode()));
    if (readDigits() == 0) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // "1e999" is well formed but too large for a double, so it comes out empty here.
  if (error != std::errc{} || end != ascii.data() + ascii.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> RoundToLong(double value) { return roundInto<std::int32_t>(value); }

std::optional<std::int32_t> StrictLong(QStringView text) {
  const auto number = StrictNumber(text);
  return number ? roundInto<std::int32_t>(*number) : std::nullopt;
}

std::optional<std::int16_t> StrictInt16(QStringView text) {
  const auto number = StrictNumber(text);
  return number ? roundInto<std::int16_t>(*number) : std::nullopt;
}

std::optional<std::uint8_t> StrictByte(QStringView text) {
  const auto number = StrictNumber(text);
  return number ? roundInto<std::uint8_t>(*number) : std::nullopt;
}

std::optional<std::int32_t> LeadingLong(QStringView text) { return RoundToLong(LeadingNumber(text)); }

bool IsOn(QStringView text) {
  const auto number = StrictNumber(text);
  // Compared without rounding, so "1.0" and "1e0" are on and "1.2" is off.
  return number && *number == 1.0;
}

QString IntegerText(std::int64_t value) { return QString::number(value); }

QString DoubleText(double value) {
  if (value == 0.0) return QStringLiteral("0");  // also turns -0 into 0
  // A whole value is its plain digits, however many: the shortest form
  // alone would write 100000 as "1e+05".
  char buffer[400];  // the longest double in fixed notation has 309 digits
  // Infinities and NaN do not count as whole and take the shortest form.
  const bool whole = std::isfinite(value) && value == std::trunc(value);
  const auto result = whole ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
  return QString::fromLatin1(buffer, result.ptr - buffer);
}

}  // namespace Numbers
