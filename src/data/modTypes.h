#pragma once

#include "data/TypesState.h"

#include <cstdint>

// The local player's record and its accessors.
namespace modTypes {

State& state();

QString PlayerGuild();
std::uint8_t PlayerGuildAccess();
std::uint8_t PlayerAccess();
std::int32_t PlayerExtra();

// Fills the local record from the table entry of LocalPlayerIndex.
void LoadPlayerProperties();

}  // namespace modTypes
