#pragma once

#include <QString>

#include <cstdint>

namespace modClientTCP {

struct State {
  QString ServerName;
  std::int32_t MaxRooms = 0;
  std::int32_t MaxInfoExtra = 0;
  bool InGame = false;
};

}  // namespace modClientTCP
