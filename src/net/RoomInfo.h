#pragma once

#include "core/protocol/ServerMessages.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace modClientTCP {

// One room as a roomdata message describes it. Only the title and the
// position are used; the client keeps no table of rooms.
struct RoomInfo {
  static constexpr qsizetype kTextLength = 40;

  QString Title;  // field 3, exactly kTextLength characters
  QString Field4;
  QString Field8;
  QString Field1;  // exactly kTextLength characters
  QString Field2;
  std::uint8_t Field5 = 0;               // 0 when the field is no byte
  std::uint8_t Field7 = 0;               // 0 when the field is no byte
  std::optional<std::int16_t> Position;  // from the top, counted from 0; empty when no 16-bit number

  static RoomInfo From(const protocol::server::RoomData& data);
};

}  // namespace modClientTCP
