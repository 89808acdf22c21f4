#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

namespace modTypes {

inline constexpr qsizetype kNameLength = 20;

struct PlayerInfo {
  QString Name = QString(kNameLength, u' ');  // always kNameLength characters
  QString Guild;
  std::uint8_t GuildAccess = 0;
  std::uint8_t Access = 0;
  std::int32_t Extra = 0;

  void SetName(QStringView name);
};

// Entries 1 to MaxPlayers, every one an empty record until filled. Only the
// filled entries take memory, so a limit of 2,147,483,647 costs nothing.
class PlayerTable {
 public:
  void Recreate(std::int32_t maxPlayers);
  std::int32_t MaxPlayers() const { return maxPlayers_; }
  bool Contains(std::int32_t index) const { return index >= 1 && index <= maxPlayers_; }
  // The entry's record; an empty one when it was never filled or lies outside.
  PlayerInfo At(std::int32_t index) const { return filled_.value(index); }
  // Fills an entry; false for an index outside 1 to MaxPlayers.
  bool Set(std::int32_t index, const PlayerInfo& info);
  qsizetype FilledCount() const { return filled_.size(); }

 private:
  std::int32_t maxPlayers_ = 0;
  QHash<std::int32_t, PlayerInfo> filled_;
};

struct State {
  PlayerInfo LocalPlayer;
  PlayerTable Players;
  std::int32_t LocalPlayerIndex = 0;
};

}  // namespace modTypes
