/*
 * Frames and reads the messages of a history replay: the request with the id to start after, the
 * kept lines and the end marker. Fields are matched by position from field 1, field 0 being the
 * keyword, so encode and decode must keep the same order.
 */
#include "core/protocol/HistoryMessages.h"

#include "core/Numbers.h"
#include "core/protocol/Layout.h"

namespace protocol::server {

QString HistoryMsg::encode() const {
  return FromServer(Kind::HistoryMsg, {room, NumberField(id), NumberField(timeMs), line, NumberField(colour)});
}
HistoryMsg HistoryMsg::decode(const Message& m) {
  // The id and the time both go through StrictId, so a value beyond 2^53 reads as none.
  return {m[1], StrictId(m[2]), StrictId(m[3]), m[4], Numbers::StrictInt16(m[5])};
}

QString HistoryEnd::encode() const { return FromServer(Kind::HistoryEnd, {room, NumberField(lastId)}); }
HistoryEnd HistoryEnd::decode(const Message& m) { return {m[1], StrictId(m[2])}; }

}  // namespace protocol::server

namespace protocol::client {

QString History::encode() const { return FromClient(Kind::History, {room, NumberField(afterId)}); }
History History::decode(const Message& m) { return {m[1], StrictId(m[2])}; }

}  // namespace protocol::client
