/*
 * Shared building blocks for the message structs: framing with the keyword in the sender's case,
 * writing numbers, and reading runs of fields, counts and ids. The keyword always goes in front as
 * field 0, so a message's own fields start at 1.
 */
#include "core/protocol/Layout.h"

#include "core/Framing.h"
#include "core/Numbers.h"

#include <cmath>
#include <limits>

namespace protocol {

QString FromClient(Kind kind, std::initializer_list<QStringView> fields) {
  return Framing::JoinFields(Word(kind), fields);
}

QString FromServer(Kind kind, std::initializer_list<QStringView> fields) {
  return Framing::JoinFields(LowerWord(kind), fields);
}

QString FromClientFields(Kind kind, const QStringList& fields) {
  return Framing::JoinFields(QStringList{Word(kind).toString()} + fields);
}

QString FromServerFields(Kind kind, const QStringList& fields) {
  return Framing::JoinFields(QStringList{LowerWord(kind)} + fields);
}

QString NumberField(std::int64_t value) { return Numbers::IntegerText(value); }

QStringList FieldsUpTo(const Message& message, qsizetype first, std::int64_t last, qsizetype step) {
  QStringList taken;
  // Whichever bound comes first ends the run. From field 3 with a last of 9, a message of 5 fields
  // gives fields 3 and 4; a last below first gives an empty list.
  for (qsizetype index = first; index <= last && index < message.size(); index += step) taken << message[index];
  return taken;
}

std::int64_t AnnouncedCount(QStringView field) {
  const double announced = Numbers::LeadingNumber(field);
  // When rounding gives no value, a positive number becomes 2147483647 and anything else 0, so
  // 5000000000 counts as the largest. Callers must still bound their reading by the message's
  // size.
  return Numbers::RoundToLong(announced).value_or(announced > 0 ? std::numeric_limits<std::int32_t>::max() : 0);
}

std::optional<std::int64_t> StrictId(QStringView field) {
  const std::optional<double> number = Numbers::StrictNumber(field);
  // Past 2^53 a double no longer holds every integer.
  constexpr double kExact = 9007199254740992.0;
  if (!number || std::abs(*number) > kExact) return std::nullopt;
  // So 2.5 reads as 2 and 3.5 as 4.
  const double rounded = std::nearbyint(*number);  // half to even in the default rounding mode
  return std::int64_t(rounded);
}

}  // namespace protocol
