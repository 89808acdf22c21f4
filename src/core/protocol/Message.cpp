/*
 * Builds a Message from framed text or from split fields, dropping one closing empty field and
 * finding the kind from field 0 in lower case.
 */
#include "core/protocol/Message.h"

#include "core/Framing.h"

namespace protocol {

Message Message::decode(const QString& text) {
  const bool closed = text.endsWith(QChar(Framing::kFieldSep));
  // Only one separator is cut off, so an empty last field in front of it still counts.
  QStringList fields = Framing::SplitFields(closed ? text.chopped(1) : text);
  const Kind kind = KindOf(fields.value(0).toLower());
  return Message(kind, std::move(fields));
}

Message Message::fromFields(QStringList fields) {
  // The size check keeps field 0 in place even when the keyword is empty.
  if (fields.size() > 1 && fields.last().isEmpty()) fields.removeLast();
  const Kind kind = KindOf(fields.value(0).toLower());
  return Message(kind, std::move(fields));
}

}  // namespace protocol
