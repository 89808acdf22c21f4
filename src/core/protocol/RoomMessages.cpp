/*
 * Encodes and decodes the room messages, the client's requests first, then what the server sends.
 * The room is field 1 throughout, and both directions work by position, so a member added to one
 * must take the same place in the other. Decoding reports no error: a missing text reads as empty,
 * and the handler has to check what it needs. Player names are trimmed on reading; room names,
 * titles and lines are kept as received.
 */
#include "core/protocol/RoomMessages.h"

#include "core/Numbers.h"
#include "core/Texts.h"
#include "core/protocol/Layout.h"

namespace protocol::client {

QString JoinRoom::encode() const { return FromClient(Kind::JoinRoom, {room}); }
JoinRoom JoinRoom::decode(const Message& m) { return {m[1]}; }

QString LeaveRoom::encode() const { return FromClient(Kind::LeaveRoom, {room}); }
LeaveRoom LeaveRoom::decode(const Message& m) { return {m[1]}; }

QString RoomSay::encode() const { return FromClient(Kind::RoomSay, {room, text}); }
RoomSay RoomSay::decode(const Message& m) { return {m[1], m[2]}; }

QString MakeRoom::encode() const { return FromClient(Kind::MakeRoom, {room, title}); }
MakeRoom MakeRoom::decode(const Message& m) { return {m[1], m[2]}; }

QString CloseRoom::encode() const { return FromClient(Kind::CloseRoom, {room}); }
CloseRoom CloseRoom::decode(const Message& m) { return {m[1]}; }

}  // namespace protocol::client

namespace protocol::server {

QString RoomJoined::encode() const {
  // The count is taken from the list itself, so it agrees with the names that follow it.
  return FromServerFields(Kind::RoomJoined, QStringList{room, NumberField(names.size())} + names);
}
RoomJoined RoomJoined::decode(const Message& m) {
  // Names start at field 3, so the last one is field 2 + count: a count of 2 takes fields 3 and 4.
  // The sum is made in 64 bits, so the largest count AnnouncedCount falls back to cannot overflow
  // it.
  QStringList names = FieldsUpTo(m, 3, 2 + AnnouncedCount(m[2]));
  for (QString& name : names) name = Texts::Trimmed(name);
  return {m[1], names};
}

QString RoomLeft::encode() const { return FromServer(Kind::RoomLeft, {room, reason}); }
RoomLeft RoomLeft::decode(const Message& m) { return {m[1], m[2]}; }

QString RoomPlayerJoined::encode() const { return FromServer(Kind::RoomPlayerJoined, {room, name}); }
// Trimmed just as RoomJoined trims its list, so a name arriving by either message compares equal.
RoomPlayerJoined RoomPlayerJoined::decode(const Message& m) { return {m[1], Texts::Trimmed(m[2])}; }

QString RoomPlayerLeft::encode() const { return FromServer(Kind::RoomPlayerLeft, {room, name}); }
RoomPlayerLeft RoomPlayerLeft::decode(const Message& m) { return {m[1], Texts::Trimmed(m[2])}; }

QString RoomMsg::encode() const {
  // Without an id the field is left out altogether, not sent empty, so the message ends with the
  // colour.
  if (historyId) return FromServer(Kind::RoomMsg, {room, line, NumberField(colour), NumberField(historyId)});
  return FromServer(Kind::RoomMsg, {room, line, NumberField(colour)});
}
RoomMsg RoomMsg::decode(const Message& m) { return {m[1], m[2], Numbers::StrictInt16(m[3]), StrictId(m[4])}; }

QString RoomCount::encode() const { return FromServer(Kind::RoomCount, {room, NumberField(count)}); }
// A count that does not convert stays none, which keeps it apart from a room with 0 players.
RoomCount RoomCount::decode(const Message& m) { return {m[1], Numbers::StrictLong(m[2])}; }

QString RoomClosed::encode() const { return FromServer(Kind::RoomClosed, {room}); }
RoomClosed RoomClosed::decode(const Message& m) { return {m[1]}; }

}  // namespace protocol::server
