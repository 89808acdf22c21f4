#pragma once

#include "core/protocol/Keywords.h"
#include "core/protocol/Message.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <optional>

// How a typed message meets the wire. Each message is a small struct with
// named members; encode() gives its framed text, decode() reads a received
// message into it, applying each field's reading. A field the message lacks
// reads as the empty text; a strict reading that fails leaves its member
// empty, so the handler decides what it falls back to.
namespace protocol {

// The client sends its keywords as spelled, the server in lower case.
QString FromClient(Kind kind, std::initializer_list<QStringView> fields = {});
QString FromServer(Kind kind, std::initializer_list<QStringView> fields = {});
// The same for messages whose number of fields varies.
QString FromClientFields(Kind kind, const QStringList& fields);
QString FromServerFields(Kind kind, const QStringList& fields);

// A number as its field: decimal digits, "-" when negative; nothing when
// the member is empty.
QString NumberField(std::int64_t value);
template <class Integer>
QString NumberField(const std::optional<Integer>& value) {
  return value ? NumberField(std::int64_t(*value)) : QString();
}

// Fields `first` up to `last` (inclusive) in steps of `step`, as far as the
// message holds them: a count never reads past what the peer sent.
QStringList FieldsUpTo(const Message& message, qsizetype first, std::int64_t last, qsizetype step = 1);

// A count read with the leading-number parse; one beyond the 32-bit range
// is as large as a count can be, or as small.
std::int64_t AnnouncedCount(QStringView field);

// A field kept as received, with the strict reading of it; two are equal
// when their texts are.
template <class Value>
struct Reading {
  QString text;
  std::optional<Value> value;

  bool operator==(const Reading& other) const { return text == other.text; }
};

// The strict 64-bit reading, for identifiers that outgrow 32 bits.
std::optional<std::int64_t> StrictId(QStringView field);

}  // namespace protocol
