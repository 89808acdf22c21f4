/*
 * Turns the numbered fields of a message into a RoomInfo, with a fallback for each number that
 * does not parse.
 */
#include "net/RoomInfo.h"

#include "core/Numbers.h"
#include "core/Texts.h"

namespace modClientTCP {

RoomInfo RoomInfo::FromFields(const protocol::Message& fields) {
  RoomInfo room;
  room.Field1 = Texts::FixedText(fields[1], kTextLength);
  room.Field2 = fields[2];
  room.Title = Texts::FixedText(fields[3], kTextLength);
  room.Field4 = fields[4];
  room.Field5 = Numbers::StrictByte(fields[5]).value_or(0);
  // Left empty rather than 0 on failure, because 0 is itself a position: the top.
  room.Position = Numbers::StrictInt16(fields[6]);
  room.Field7 = Numbers::StrictByte(fields[7]).value_or(0);
  room.Field8 = fields[8];
  return room;
}

}  // namespace modClientTCP
