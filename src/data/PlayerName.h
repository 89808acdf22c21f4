#pragma once

#include <QString>

#include <cstdint>

// The name lookup is the chat module's procedure; it lives beside the
// player table it reads.
namespace modGameLogic {

// The trimmed name of a player table entry; empty outside 1 to MaxPlayers.
QString PlayerName(std::int32_t index);

}  // namespace modGameLogic
