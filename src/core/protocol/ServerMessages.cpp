#include "core/protocol/ServerMessages.h"

#include "core/Numbers.h"
#include "core/Texts.h"
#include "core/protocol/Layout.h"

namespace protocol::server {
namespace {

using Texts::Trimmed;

// A strict reading, widened to the member that also holds what is sent.
template <class Integer>
std::optional<int> Widened(const std::optional<Integer>& value) {
  return value ? std::optional<int>(*value) : std::nullopt;
}

// Parsed to a long; a value outside the 32-bit range reads as 0.
std::int32_t ParsedLong(QStringView field) { return Numbers::LeadingLong(field).value_or(0); }

QString FeatureList(const QList<Feature>& features) {
  QStringList words;
  for (const Feature feature : features) words << FeatureWord(feature).toString();
  return words.join(u' ');
}

}  // namespace

QString MaxInfo::encode() const {
  return FromServer(Kind::MaxInfo, {serverName, NumberField(maxPlayers), NumberField(maxRooms), NumberField(extra)});
}
MaxInfo MaxInfo::decode(const Message& m) {
  return {Trimmed(m[1]), ParsedLong(m[2]), ParsedLong(m[3]), ParsedLong(m[4])};
}

QString AlertMsg::encode() const { return FromServer(Kind::AlertMsg, {text}); }
AlertMsg AlertMsg::decode(const Message& m) { return {m[1]}; }

QString PlainMsg::encode() const { return FromServer(Kind::PlainMsg, {text, NumberField(window)}); }
PlainMsg PlainMsg::decode(const Message& m) { return {m[1], ParsedLong(m[2])}; }

QString LoginOk::encode() const {
  return FromServer(Kind::LoginOk, {NumberField(index), name, NumberField(level), guild.value_or(QString()),
                                    NumberField(guildRank), FeatureList(features)});
}
LoginOk LoginOk::decode(const Message& m) {
  return {
      .index = ParsedLong(m[1]),
      .name = Trimmed(m[2]),
      .level = Widened(Numbers::StrictByte(m[3])),
      .guild = m.size() > 4 ? std::optional<QString>(Trimmed(m[4])) : std::nullopt,
      .guildRank = Widened(Numbers::StrictByte(m[5])),
      .features = FeaturesNamed(Texts::TrimSpaces(m[6]).toString().split(u' ', Qt::SkipEmptyParts)),
  };
}

QString News::encode() const { return FromServer(Kind::News, {text}); }
News News::decode(const Message& m) { return {m[1]}; }

QString RoomData::encode() const {
  return FromServer(Kind::RoomData, {name, topic, title, game, NumberField(players), NumberField(position),
                                     NumberField(capacity), extra});
}
RoomData RoomData::decode(const Message& m) {
  return {m[1],
          m[2],
          m[3],
          m[4],
          Widened(Numbers::StrictByte(m[5])),
          Widened(Numbers::StrictInt16(m[6])),
          Widened(Numbers::StrictByte(m[7])),
          m[8]};
}

QString ChatLine::encode() const {
  if (historyId) return FromServer(KindOf(chat), {line, NumberField(colour), NumberField(historyId)});
  return FromServer(KindOf(chat), {line, NumberField(colour)});
}
ChatLine ChatLine::decode(const Message& m) {
  return {m.chat().value_or(ChatKind::Say), m[1], Numbers::StrictInt16(m[2]), StrictId(m[3])};
}

QString PlayerJoined::encode() const { return FromServer(Kind::PlayerJoined, {name, NumberField(index)}); }
PlayerJoined PlayerJoined::decode(const Message& m) { return {Trimmed(m[1]), Numbers::StrictLong(m[2])}; }

QString PlayerLeft::encode() const { return FromServer(Kind::PlayerLeft, {name}); }
PlayerLeft PlayerLeft::decode(const Message& m) { return {Trimmed(m[1])}; }

QString PlayersJoined::encode() const {
  QStringList fields;
  fields.reserve(2 * players.size());
  for (const PlayerJoined& p : players) fields << p.name << NumberField(p.index);
  return FromServerFields(Kind::PlayersJoined, fields);
}
PlayersJoined PlayersJoined::decode(const Message& m) {
  PlayersJoined joined;
  for (qsizetype i = 1; i < m.size(); i += 2) joined.players.append({Trimmed(m[i]), Numbers::StrictLong(m[i + 1])});
  return joined;
}

}  // namespace protocol::server
