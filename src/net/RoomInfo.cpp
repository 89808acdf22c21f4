/*
 * Builds a room record from a server's roomdata message, fixing name and title to kTextLength.
 */
#include "net/RoomInfo.h"

#include "core/Texts.h"

namespace modClientTCP {

RoomInfo RoomInfo::From(const protocol::server::RoomData& data) {
  RoomInfo room;
  room.Field1 = Texts::FixedText(data.name, kTextLength);
  room.Field2 = data.topic;
  room.Title = Texts::FixedText(data.title, kTextLength);
  room.Field4 = data.game;
  room.Field5 = std::uint8_t(data.players.value_or(0));
  // An absent position stays empty, since 0 already means the top row.
  if (data.position) room.Position = std::int16_t(*data.position);
  room.Field7 = std::uint8_t(data.capacity.value_or(0));
  room.Field8 = data.extra;
  return room;
}

}  // namespace modClientTCP
