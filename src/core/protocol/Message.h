#pragma once

#include "core/protocol/Keywords.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace protocol {

// One received message, decoded once: its kind, the chat line it carries,
// and its fields. A field the message lacks reads as the empty text, so no
// handler can read past what the peer sent.
class Message {
 public:
  // The message as framed, without its PacketEnd. The empty text after a
  // closing FieldSep is no field, so counts see only real ones.
  static Message decode(const QString& text);
  // Fields already split, field 0 the keyword; the empty one a closing
  // FieldSep leaves is dropped, as decode() drops it.
  static Message fromFields(QStringList fields);

  Kind kind() const { return kind_; }
  std::optional<ChatKind> chat() const { return chat_; }
  QString operator[](qsizetype index) const { return fields_.value(index); }
  qsizetype size() const { return fields_.size(); }

 private:
  Message(Kind kind, QStringList fields) : kind_(kind), chat_(ChatKindOf(kind)), fields_(std::move(fields)) {}

  Kind kind_;
  std::optional<ChatKind> chat_;
  QStringList fields_;
};

}  // namespace protocol
