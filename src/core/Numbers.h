#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// Locale-free number readings and writings shared by client and server.
namespace Numbers {

// The forgiving parse: skips spaces wherever they stand until the number ends
// (" 1 7x" reads 17), reads an optional sign, digits and an optional decimal
// part, and gives 0 when no digit comes. Never fails.
double LeadingNumber(QStringView text);

// Strict conversions: optional surrounding spaces, a sign, digits with an
// optional "." fraction and an optional exponent, nothing else. Integer targets
// round half to even, then range-check.
std::optional<double> StrictNumber(QStringView text);
std::optional<std::int32_t> StrictLong(QStringView text);
std::optional<std::int16_t> StrictInt16(QStringView text);
std::optional<std::uint8_t> StrictByte(QStringView text);

// Half-to-even rounding into a 32-bit integer; empty when out of range.
std::optional<std::int32_t> RoundToLong(double value);

// The leading-number parse taken to the nearest 32-bit integer; empty only
// when the value lies outside the 32-bit range.
std::optional<std::int32_t> LeadingLong(QStringView text);

// A flag is on exactly when its text converts strictly to the number 1.
bool IsOn(QStringView text);

QString IntegerText(std::int64_t value);
// The shortest text that reads back exactly, with "." and never "-0".
QString DoubleText(double value);

}  // namespace Numbers
