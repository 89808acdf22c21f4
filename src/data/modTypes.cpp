#include "data/modTypes.h"

#include "core/Texts.h"
#include "data/PlayerName.h"
#include "platform/Installed.h"

namespace modTypes {

// "alice" is stored with 15 spaces after it; a longer name is cut to 20 characters.
void PlayerInfo::SetName(QStringView name) { Name = Texts::FixedText(name, kNameLength); }

void PlayerTable::Recreate(std::int32_t maxPlayers) {
  // A negative limit becomes 0, and Contains then rejects every index.
  maxPlayers_ = maxPlayers < 0 ? 0 : maxPlayers;
  // At looks entries up without a range check, so records from an earlier table must not stay
  // behind.
  filled_.clear();
}

bool PlayerTable::Set(std::int32_t index, const PlayerInfo& info) {
  if (!Contains(index)) return false;
  filled_.insert(index, info);
  return true;
}

State& state() { return Installed<State>::Get(); }

QString PlayerGuild() { return Texts::Trimmed(state().LocalPlayer.Guild); }
std::uint8_t PlayerGuildAccess() { return state().LocalPlayer.GuildAccess; }
std::uint8_t PlayerAccess() { return state().LocalPlayer.Access; }
std::int32_t PlayerExtra() { return state().LocalPlayer.Extra; }

void LoadPlayerProperties() {
  PlayerInfo& local = state().LocalPlayer;
  // PlayerName returns trimmed text and SetName pads it again; an index outside the table gives
  // twenty spaces.
  local.SetName(modGameLogic::PlayerName(state().LocalPlayerIndex));
  local.Guild = PlayerGuild();
}

}  // namespace modTypes
