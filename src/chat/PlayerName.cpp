/*
 * Looks a name up in the shared player table and trims it; an index outside the table yields an
 * empty string.
 */
#include "chat/modGameLogic.h"
#include "core/Texts.h"
#include "data/modTypes.h"
#include "platform/Installed.h"

namespace modGameLogic {

State& state() { return Installed<State>::get(); }

QString PlayerName(std::int32_t index) {
  const modTypes::PlayerTable& table = modTypes::state().Players;
  if (!table.Contains(index)) return {};
  return Texts::Trimmed(table.At(index).Name);
}

}  // namespace modGameLogic
