/*
 * Turns a BusMessage into one compact JSON object with one-letter keys, and back again. Encoding
 * leaves out empty fields, and decoding reads a missing one as empty or zero where the kind allows
 * it. Decoding checks kind, level, chat and base64 before it builds the message, so the caller
 * gets a whole message or nothing.
 */
#include "server/cluster/BusCodec.h"

#include "server/store/Accounts.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace lobbyd {

using namespace Qt::StringLiterals;

QString EncodeBusMessage(const QString& sender, quint64 sequence, const BusMessage& m, qint64 sentAtMs) {
  // The kind travels as its enum number, so servers of different builds agree only while existing
  // kinds keep their places. The 64-bit values go as strings because a JSON number read as a
  // double is exact only up to 2^53.
  QJsonObject o{{u"s"_s, sender}, {u"q"_s, QString::number(sequence)}, {u"k"_s, int(m.kind)}};
  if (sentAtMs > 0) o.insert(u"m"_s, QString::number(sentAtMs));
  if (!m.name.isEmpty()) o.insert(u"n"_s, m.name);
  if (!m.text.isEmpty()) o.insert(u"t"_s, m.text);
  if (!m.bytes.isEmpty()) o.insert(u"b"_s, QString::fromLatin1(m.bytes.toBase64()));
  if (m.kind == BusMessage::Kind::Level) o.insert(u"l"_s, m.level);
  if (m.kind == BusMessage::Kind::Kept) {
    o.insert(u"c"_s, int(m.chat));
    o.insert(u"i"_s, QString::number(m.line.id));
    o.insert(u"a"_s, QString::number(m.line.atMs));
    o.insert(u"o"_s, m.line.colour);
    // For a kept line this key holds the line itself and replaces any m.text written above; the
    // decoder clears text to match.
    o.insert(u"t"_s, m.line.line);
    if (!m.line.roomKey.isEmpty()) o.insert(u"r"_s, m.line.roomKey);
  }
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::optional<SentBusMessage> DecodeBusMessage(const QString& text) {
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
  if (!doc.isObject()) return std::nullopt;
  const QJsonObject o = doc.object();
  const int kind = o.value(u"k"_s).toInt(-1);
  // A kind this server does not know yet (a newer server's) is not for it.
  if (!o.value(u"s"_s).isString() || kind < int(BusMessage::Kind::ToEveryone) || kind > int(BusMessage::Kind::RoomClosed))
    return std::nullopt;
  const int level = o.value(u"l"_s).toInt(-1);
  // A Level message without a level reads as -1 and is refused here; for other kinds a missing
  // level becomes 0 below.
  if (BusMessage::Kind(kind) == BusMessage::Kind::Level && (level < 0 || level > kMaxLevel)) return std::nullopt;
  BusMessage::Kind k = BusMessage::Kind(kind);
  const int chat = o.value(u"c"_s).toInt(-1);
  if (k == BusMessage::Kind::Kept && (chat < int(protocol::ChatKind::Say) || chat > int(protocol::ChatKind::Admin)))
    return std::nullopt;
  const auto bytes =
      QByteArray::fromBase64Encoding(o.value(u"b"_s).toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!bytes) return std::nullopt;
  BusMessage message{k, o.value(u"n"_s).toString(), o.value(u"t"_s).toString(), *bytes, std::max(level, 0)};
  if (k == BusMessage::Kind::Kept) {
    message.text.clear();
    message.chat = protocol::ChatKind(chat);
    message.line = {o.value(u"i"_s).toString().toLongLong(), o.value(u"r"_s).toString(),
                    o.value(u"a"_s).toString().toLongLong(), o.value(u"t"_s).toString(), o.value(u"o"_s).toInt(), {}};
  }
  return SentBusMessage{o.value(u"s"_s).toString(), o.value(u"q"_s).toString().toULongLong(), std::move(message),
                        o.value(u"m"_s).toString().toLongLong()};
}

}  // namespace lobbyd
