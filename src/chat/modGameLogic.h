#pragma once

#include "chat/GameLogicState.h"
#include "data/PlayerName.h"

#include <QString>

#include <cstdint>

namespace modGameLogic {

State& state();

// The key code of Enter, the one key that asks for interpretation.
inline constexpr std::int16_t kEnterKey = 13;

// Turns the lobby's typed line into at most one message to the server, or a
// usage hint in the chat log, and empties the input box first. Other key
// codes do nothing.
void ProcessChatLine(std::int16_t keyCode);

}  // namespace modGameLogic
