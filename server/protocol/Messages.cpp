/*
 * Turns the server's values into bytes ready to send. Each function fills the layout struct for
 * its message and hands it to bytes, which has the layout join its fields into text and then
 * encodes that text. Nothing here keeps state or touches a connection: the caller decides who gets
 * the result, and can send one result to many sessions.
 */
#include "server/protocol/Messages.h"

#include "core/Ansi.h"
#include "core/protocol/HistoryMessages.h"
#include "core/protocol/RestartMessages.h"
#include "core/protocol/Layout.h"
#include "core/protocol/RoomMessages.h"
#include "core/protocol/ServerMessages.h"

namespace lobbyd::Out {
namespace {

namespace layout = protocol::server;
using protocol::NumberField;

// The layout's joiner sends a framing character in a field (a name or text
// from the database) as "?", so it cannot split the message at the client.
template <class Layout>
QByteArray bytes(const Layout& message) {
  // All the messages here pass through this line, so a change to the encoding reaches every one of
  // them. A layout needs only an encode() whose result Ansi::Encode accepts.
  return Ansi::Encode(message.encode());
}

}  // namespace

QByteArray MaxInfo(QStringView serverName, int maxPlayers, int maxRooms, int extra) {
  return bytes(layout::MaxInfo{serverName.toString(), maxPlayers, maxRooms, extra});
}

QByteArray AlertMsg(QStringView text) { return bytes(layout::AlertMsg{text.toString()}); }

QByteArray Restarting(int seconds, const QString& token) { return bytes(layout::Restarting{seconds, token}); }

// The window travels as its enum value: Window::Login is sent as 3.
QByteArray PlainMsg(QStringView text, Window window) { return bytes(layout::PlainMsg{text.toString(), int(window)}); }

// Designated initialisers must follow the order in which the layout declares its fields, so a
// field moved there has to move here too.
QByteArray LoginOk(int index, const Account& a, const QList<protocol::Feature>& offered) {
  return bytes(layout::LoginOk{.index = index,
                               .name = a.name,
                               .level = a.level,
                               .guild = a.guild,
                               .guildRank = a.guildRank,
                               .features = offered});
}

// The index tells the client where in its list, which is in index order,
// the newcomer goes.
QByteArray PlayerJoined(const OnlineEntry& player) { return bytes(layout::PlayerJoined{player.name, player.index}); }

// Keeps the order of the list it is given; ChangeMessages passes the newcomers in index order.
QByteArray PlayersJoined(const QList<OnlineEntry>& players) {
  layout::PlayersJoined joined;
  joined.players.reserve(players.size());
  for (const OnlineEntry& p : players) joined.players.append({p.name, p.index});
  return bytes(joined);
}

QByteArray PlayerLeft(QStringView name) { return bytes(layout::PlayerLeft{name.toString()}); }

QByteArray News(QStringView motd) { return bytes(layout::News{motd.toString()}); }

QByteArray GamesList(const QStringList& names) { return bytes(layout::GamesList{names}); }

// Points, registration date and guild level are pairs of which only the first part is filled here.
// The guild level field carries the account's guildRank.
QByteArray PlayerStats(const Account& a) {
  return bytes(layout::PlayerStatsPacket{.name = a.name,
                                         .points = {NumberField(a.points), {}},
                                         .location = a.profile.location,
                                         .realName = a.profile.realName,
                                         .website = a.profile.website,
                                         .email = a.profile.email,
                                         .avatar = a.profile.avatar,
                                         .registered = {a.registered.toString(Qt::ISODate), {}},
                                         .message = a.profile.message,
                                         .guild = a.guild,
                                         .guildLevel = {NumberField(a.guildRank), {}}});
}

// The client writes the reason's words straight after the name: the space
// is ours to send.
QByteArray PlayerAway(QStringView name, QStringView reason) {
  // Without the space, the name Ann and the reason "is eating" would show as "Annis eating".
  return bytes(layout::PlayerAway{name.toString() + u' ', reason.toString()});
}

// The client inserts each room at the position of field 6, so rooms sent in
// order carry 0, 1, 2, ...
QByteArray RoomData(const Room& room, int position, int playersInRoom) {
  // Position and player count are the caller's to work out. For the first of three rooms welcome
  // passes position 0, for the last one 2.
  return bytes(layout::RoomData{.name = room.name,
                                .topic = room.topic,
                                .title = room.title,
                                .game = room.game,
                                .players = playersInRoom,
                                .position = position,
                                .capacity = room.capacity,
                                .extra = {}});
}

QByteArray ChatLine(Chat kind, QStringView text, Colour colour) {
  // The layout takes a 16-bit colour; the Colour values run from 7 to 15, so the cast loses
  // nothing.
  return bytes(layout::ChatLine{kind, text.toString(), std::int16_t(colour)});
}

// The line's own roomKey picks the message: with a key it becomes a RoomMsg and kind is not used,
// without one a ChatLine and room is not used. Passing a room name alone does not make it a room
// line.
QByteArray KeptChatLine(Chat kind, QStringView room, const KeptLine& line, bool withId) {
  // An empty optional stands for a session that did not take the history.
  const std::optional<std::int64_t> id = withId ? std::optional<std::int64_t>(line.id) : std::nullopt;
  if (!line.roomKey.isEmpty())
    return bytes(layout::RoomMsg{room.toString(), line.line, std::int16_t(line.colour), id});
  return bytes(layout::ChatLine{kind, line.line, std::int16_t(line.colour), id});
}

// Always carries the line's id and time, unlike KeptChatLine, where the id is optional and the
// time is not sent.
QByteArray HistoryMsg(QStringView room, const KeptLine& line) {
  return bytes(layout::HistoryMsg{room.toString(), line.id, line.atMs, line.line, std::int16_t(line.colour)});
}

QByteArray HistoryEnd(QStringView room, qint64 lastId) {
  // Ids count from 1 up here: a lastId of 57 is sent as 57, while 0 or less sends no id.
  return bytes(layout::HistoryEnd{room.toString(), lastId > 0 ? std::optional<std::int64_t>(lastId) : std::nullopt});
}

// OnlineEntry is the layout's own player type, so the list goes in without conversion.
QByteArray OnlineList(const QList<OnlineEntry>& players) { return bytes(layout::OnlineList{players}); }

// The layout holds the id as a double, which represents every 32-bit int exactly.
QByteArray Prompt(QStringView question, int id) { return bytes(layout::Prompt{question.toString(), double(id)}); }

QByteArray BuddyList(const QList<BuddyEntry>& buddies) { return bytes(layout::BuddyList{buddies}); }

QByteArray RoomJoined(QStringView room, const QStringList& members) {
  return bytes(layout::RoomJoined{room.toString(), members});
}

// Goes to the player who is out of the room; the members who remain get RoomPlayerLeft instead.
QByteArray RoomLeft(QStringView room, QStringView why) {
  return bytes(layout::RoomLeft{room.toString(), why.toString()});
}

QByteArray RoomPlayerJoined(QStringView room, QStringView name) {
  return bytes(layout::RoomPlayerJoined{room.toString(), name.toString()});
}

QByteArray RoomPlayerLeft(QStringView room, QStringView name) {
  return bytes(layout::RoomPlayerLeft{room.toString(), name.toString()});
}

QByteArray RoomMsg(QStringView room, QStringView line, Colour colour) {
  return bytes(layout::RoomMsg{room.toString(), line.toString(), std::int16_t(colour)});
}

// Carries the whole number of players, not a difference, so a client that missed an earlier count
// is right again after the next.
QByteArray RoomCount(QStringView room, int players) { return bytes(layout::RoomCount{room.toString(), players}); }

QByteArray RoomClosed(QStringView room) { return bytes(layout::RoomClosed{room.toString()}); }

}  // namespace lobbyd::Out
