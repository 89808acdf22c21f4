#pragma once

#include "chat/GameLogicState.h"

#include <QString>

#include <cstdint>

namespace modGameLogic {

State& state();

// The trimmed name of a player table entry; empty outside 1 to MaxPlayers.
QString PlayerName(std::int32_t index);

}  // namespace modGameLogic
