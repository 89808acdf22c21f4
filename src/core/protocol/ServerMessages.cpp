/*
 * Encodes and decodes the messages the server sends, each pair agreeing on field positions. Two
 * styles of reading are used: limits, list indexes and window codes fall back to 0, while strict
 * readings leave their member empty for the handler to judge. Messages of varying length collect
 * their fields in a list first, and their readers stop at the message's end whatever count was
 * announced. Names are trimmed in many of the readers, so encoding and decoding again need not
 * give an equal struct.
 */
#include "core/protocol/ServerMessages.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/Texts.h"
#include "core/protocol/Layout.h"

#include <limits>

namespace protocol::server {
namespace {

using Texts::Trimmed;

// A strict reading, widened to the member that also holds what is sent.
template <class Integer>
std::optional<int> widened(const std::optional<Integer>& value) {
  // A byte or 16-bit number fits in an int, so no value changes, and none stays none instead of
  // turning into 0.
  return value ? std::optional<int>(*value) : std::nullopt;
}

// Parsed to a long; a value outside the 32-bit range reads as 0.
std::int32_t parsedLong(QStringView field) { return Numbers::LeadingLong(field).value_or(0); }

// Joined by single spaces, the form LoginOk::decode splits again: Rooms and History become "rooms
// history".
QString featureList(const QList<Feature>& features) {
  QStringList words;
  for (const Feature feature : features) words << FeatureWord(feature).toString();
  return words.join(u' ');
}

}  // namespace

QString MaxInfo::encode() const {
  return FromServer(Kind::MaxInfo, {serverName, NumberField(maxPlayers), NumberField(maxRooms), NumberField(extra)});
}
MaxInfo MaxInfo::decode(const Message& m) {
  return {Trimmed(m[1]), parsedLong(m[2]), parsedLong(m[3]), parsedLong(m[4])};
}

QString AlertMsg::encode() const { return FromServer(Kind::AlertMsg, {text}); }
AlertMsg AlertMsg::decode(const Message& m) { return {m[1]}; }

QString PlainMsg::encode() const { return FromServer(Kind::PlainMsg, {text, NumberField(window)}); }
PlainMsg PlainMsg::decode(const Message& m) { return {m[1], parsedLong(m[2])}; }

QString LoginOk::encode() const {
  // A guild of none still takes up its field, empty, because the rank must stay in field 5 and the
  // features in field 6. The reader then sees an empty guild, not none.
  return FromServer(Kind::LoginOk, {NumberField(index), name, NumberField(level), guild.value_or(QString()),
                                    NumberField(guildRank), featureList(features)});
}
LoginOk LoginOk::decode(const Message& m) {
  // The guild depends on the message's size because operator[] gives empty text both for an empty
  // field and for a missing one. With 4 fields or fewer there is no field 4, and the guild is
  // none.
  return {
      .index = parsedLong(m[1]),
      .name = Trimmed(m[2]),
      .level = widened(Numbers::StrictByte(m[3])),
      .guild = m.size() > 4 ? std::optional<QString>(Trimmed(m[4])) : std::nullopt,
      .guildRank = widened(Numbers::StrictByte(m[5])),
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
  // Fields 5 to 7 are read strictly, so a position that does not convert is none and is not
  // mistaken for 0, the top of the list.
  return {m[1],
          m[2],
          m[3],
          m[4],
          widened(Numbers::StrictByte(m[5])),
          widened(Numbers::StrictInt16(m[6])),
          widened(Numbers::StrictByte(m[7])),
          m[8]};
}

QString ChatLine::encode() const {
  // The keyword follows the chat kind, so Private goes out as "playermsg". The id's field is sent
  // only when there is an id.
  if (historyId) return FromServer(KindOf(chat), {line, NumberField(colour), NumberField(historyId)});
  return FromServer(KindOf(chat), {line, NumberField(colour)});
}
ChatLine ChatLine::decode(const Message& m) {
  // A message of another kind would come out as Say, so the caller has to have checked the kind
  // already.
  return {m.chat().value_or(ChatKind::Say), m[1], Numbers::StrictInt16(m[2]), StrictId(m[3])};
}

QString PlayerJoined::encode() const { return FromServer(Kind::PlayerJoined, {name, NumberField(index)}); }
PlayerJoined PlayerJoined::decode(const Message& m) { return {Trimmed(m[1]), Numbers::StrictLong(m[2])}; }

QString PlayerLeft::encode() const { return FromServer(Kind::PlayerLeft, {name}); }
PlayerLeft PlayerLeft::decode(const Message& m) { return {Trimmed(m[1])}; }

QString PlayersJoined::encode() const {
  QStringList fields;
  // Two fields per player and no count in front: the reader goes by the message's end.
  fields.reserve(2 * players.size());
  for (const PlayerJoined& p : players) fields << p.name << NumberField(p.index);
  return FromServerFields(Kind::PlayersJoined, fields);
}
PlayersJoined PlayersJoined::decode(const Message& m) {
  PlayersJoined joined;
  // Pairs start at field 1. For the fields a, 4, b the first pass reads a with index 4, the second
  // reads b, whose index field lies past the end and comes back as empty text.
  for (qsizetype i = 1; i < m.size(); i += 2) joined.players.append({Trimmed(m[i]), Numbers::StrictLong(m[i + 1])});
  return joined;
}

QString GamesList::encode() const {
  // Names start at field 2, so the last of three is field 4, which is 3 + 1. An empty list sends
  // 1, a last field before the first name.
  return FromServerFields(Kind::GamesList, QStringList{NumberField(names.size() + 1)} + names);
}
GamesList GamesList::decode(const Message& m) {
  const std::optional<std::int32_t> last = Numbers::StrictLong(m[1]);
  // With 4 in field 1, fields 2 to 4 are taken. Without a number the bound is so large that only
  // the message's size ends the run.
  return {FieldsUpTo(m, 2, last ? *last : std::numeric_limits<std::int64_t>::max())};
}

QString InGame::encode() const { return FromServer(Kind::InGame); }
InGame InGame::decode(const Message&) { return {}; }

QString PlayerStatsPacket::encode() const {
  // The three readings go out by their text, never by their value, so whoever fills in this struct
  // must set the text.
  return FromServer(Kind::PlayerStatsPacket, {name, points.text, location, realName, website, email, avatar,
                                              registered.text, message, guild, guildLevel.text});
}
PlayerStatsPacket PlayerStatsPacket::decode(const Message& m) {
  // Text and value of a reading come from the same field; only the text takes part in comparing
  // two packets.
  return {.name = m[1],
          .points = {m[2], Numbers::StrictLong(m[2])},
          .location = m[3],
          .realName = m[4],
          .website = m[5],
          .email = m[6],
          .avatar = m[7],
          .registered = {m[8], Dates::StrictDate(m[8])},
          .message = m[9],
          .guild = m[10],
          .guildLevel = {m[11], Numbers::StrictNumber(m[11])}};
}

QString PlayerAway::encode() const { return FromServer(Kind::PlayerAway, {name, reason}); }
// The name is not trimmed here, since a space at its end is what separates it from the reason on
// display.
PlayerAway PlayerAway::decode(const Message& m) { return {m[1], m[2]}; }

QString OnlineList::encode() const {
  QStringList fields{NumberField(players.size())};
  fields.reserve(1 + 2 * players.size());
  for (const Player& p : players) fields << p.name << NumberField(p.index);
  return FromServerFields(Kind::OnlineList, fields);
}
// The k-th name is field 2k, its index field 2k + 1.
OnlineList OnlineList::decode(const Message& m) {
  // With a count of 3 the names are fields 2, 4 and 6, so the last is twice the count.
  const QStringList names = FieldsUpTo(m, 2, 2 * AnnouncedCount(m[1]), 2);
  OnlineList list;
  // Sized by the names actually found, so a huge announced count reserves no memory.
  list.players.reserve(names.size());
  // Here k starts at 0, so the index belonging to names[k] is field 2k + 3: field 3 for the first
  // name, field 5 for the second.
  for (qsizetype k = 0; k < names.size(); ++k) list.players.append({Trimmed(names[k]), parsedLong(m[2 * k + 3])});
  return list;
}

// The number is a double; NumberField takes an integer and would lose a fraction such as the .5 of
// 1.5.
QString Prompt::encode() const { return FromServer(Kind::Prompt, {question, Numbers::DoubleText(number)}); }
Prompt Prompt::decode(const Message& m) { return {Trimmed(m[1]), Numbers::LeadingNumber(m[2])}; }

QString BuddyList::encode() const {
  QStringList fields{NumberField(buddies.size())};
  fields.reserve(1 + 2 * buddies.size());
  for (const Buddy& b : buddies) fields << b.name << NumberField(b.online ? 1 : 0);
  return FromServerFields(Kind::BuddyList, fields);
}
BuddyList BuddyList::decode(const Message& m) {
  const std::int64_t count = AnnouncedCount(m[1]);
  BuddyList list;
  // The pair's number is compared with the count: for a count of 2 the names are fields 2 and 4,
  // and at 6 the pair number is 2, which ends the loop. A last name without its status field is
  // kept, with empty text read for the status; a status that gives no number compares unequal to
  // 1.0 and means offline.
  for (qsizetype index = 2; (index - 2) / 2 < count && index < m.size(); index += 2)
    list.buddies.append({Trimmed(m[index]), Numbers::StrictNumber(m[index + 1]) == 1.0});
  return list;
}

}  // namespace protocol::server
