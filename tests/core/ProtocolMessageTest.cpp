/*
 * Table-driven checks of how framed bytes become a protocol::Message and how keywords map to
 * kinds. The bytes of a row go through Ansi::Decode and then Message::decode, and the resulting
 * message is compared with what the row expects. The keyword test uses no bytes: it walks the Kind
 * enumeration and takes each kind to its word and back, so a kind added inside that range is
 * covered without a new row.
 */
#include "core/Ansi.h"
#include "core/protocol/Message.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using protocol::ChatKind;
using protocol::Kind;
using protocol::Message;

namespace {

Message decoded(const QByteArray& bytes) { return Message::decode(Ansi::Decode(bytes)); }

}  // namespace

// Field 0 is matched in lower case, exactly: no spaces around it, no prefix.
TEST(ProtocolMessage, DecodesTheKindAndTheChatLineOnce) {
  // The _ba literals keep their embedded zero bytes because their length comes from the literal.
  // Where a digit follows \0 the literal is split in two, since "\03" would be read as one octal
  // escape instead of a separator and the character 3.
  const struct {
    QByteArray message;  // as framed, without PacketEnd
    Kind kind;
    std::optional<ChatKind> chat;
  } cases[] = {
      {"saymsg\0hi\0"_ba, Kind::SayMsg, ChatKind::Say},
      {"SayMsg\0hi"_ba, Kind::SayMsg, ChatKind::Say},
      {"BROADCASTMSG\0x\0"_ba, Kind::BroadcastMsg, ChatKind::Broadcast},
      {"globalmsg"_ba, Kind::GlobalMsg, ChatKind::Global},
      {"playermsg\0x"_ba, Kind::PlayerMsg, ChatKind::Private},
      {"mapmsg\0x"_ba, Kind::MapMsg, ChatKind::Map},
      {"adminmsg\0x"_ba, Kind::AdminMsg, ChatKind::Admin},
      {"LOGINOK\0"
       "3\0"_ba,
       Kind::LoginOk, std::nullopt},
      {"onlinelist\0"
       "0\0"_ba,
       Kind::OnlineList, std::nullopt},
      {"ONLINELIST\0"_ba, Kind::OnlineList, std::nullopt},
      {"news"_ba, Kind::News, std::nullopt},
      {" news"_ba, Kind::Unknown, std::nullopt},
      {"news \0x"_ba, Kind::Unknown, std::nullopt},
      {"xsaymsg\0hi"_ba, Kind::Unknown, std::nullopt},
      {"\0saymsg\0"_ba, Kind::Unknown, std::nullopt},
      {"emotemsg\0x\0"_ba, Kind::EmoteMsg, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    const Message m = decoded(c.message);
    EXPECT_EQ(m.kind(), c.kind);
    EXPECT_EQ(m.chat(), c.chat);
  }
}

// The closing FieldSep gives no field of its own; a field the message lacks reads empty.
TEST(ProtocolMessage, CountsOnlyRealFieldsAndReadsMissingOnesAsEmpty) {
  // Most rows list one field more than size, to read just past the end. In "news\0\0" the first
  // separator ends "news" and the second closes an empty field, so size is 2 and m[2] is the
  // missing one.
  const struct {
    QByteArray message;
    qsizetype size;
    QStringList fields;
  } cases[] = {
      {"news"_ba, 1, {u"news"_s, u""_s}},
      {"news\0"_ba, 1, {u"news"_s, u""_s}},
      {"news\0\0"_ba, 2, {u"news"_s, u""_s, u""_s}},
      {"plainmsg\0hi\0"
       "2\0"_ba,
       3,
       {u"plainmsg"_s, u"hi"_s, u"2"_s, u""_s}},
      {"saymsg\0caf\xE9\0"_ba, 2, {u"saymsg"_s, u"caf\u00e9"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    const Message m = decoded(c.message);
    EXPECT_EQ(m.size(), c.size);
    // Bounded by the expected fields, not by m.size(), so that the index past the end is read too.
    for (qsizetype i = 0; i < c.fields.size(); ++i) EXPECT_EQ(m[i], c.fields[i]) << "field " << i;
  }
}

// Every kind has its word, and its word names it again, whatever its case.
TEST(ProtocolKeywords, EveryWordNamesItsOwnKind) {
  // Relies on the kinds being consecutive integers from Unknown up to kKindCount; Unknown itself
  // is left out.
  for (int i = int(Kind::Unknown) + 1; i < protocol::kKindCount; ++i) {
    const Kind kind = Kind(i);
    SCOPED_TRACE(protocol::Word(kind).toString().toStdString());
    EXPECT_FALSE(protocol::Word(kind).isEmpty());
    EXPECT_EQ(protocol::LowerWord(kind), protocol::Word(kind).toString().toLower());
    EXPECT_EQ(protocol::KindOf(protocol::LowerWord(kind)), kind);
    // Kinds without a chat line give nullopt here and skip the way back.
    if (const auto chat = protocol::ChatKindOf(kind)) {
      EXPECT_EQ(protocol::KindOf(*chat), kind);
    }
  }
  EXPECT_EQ(protocol::KindOf(u""), Kind::Unknown);
}
