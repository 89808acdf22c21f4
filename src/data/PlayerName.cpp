/*
 * Looks a player up in the shared table and strips the padding of the fixed-length name.
 */
#include "data/PlayerName.h"

#include "core/Texts.h"
#include "data/modTypes.h"

namespace modGameLogic {

QString PlayerName(std::int32_t index) {
  const modTypes::PlayerTable& table = modTypes::state().Players;
  if (!table.Contains(index)) return {};
  // An entry never filled has a name of twenty spaces, which trims to the empty text.
  return Texts::Trimmed(table.At(index).Name);
}

}  // namespace modGameLogic
