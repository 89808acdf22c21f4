#pragma once

#include "net/ConnectionOwner.h"
#include "net/PlayerRoster.h"

#include <QString>

#include <cstdint>

namespace modClientTCP {

struct State {
  QString ServerName;
  std::int32_t MaxRooms = 0;
  std::int32_t MaxInfoExtra = 0;
  bool InGame = false;
  // The name the last login sent, trimmed: the local player's name unless
  // the server spells it otherwise.
  QString LoginName;
  // How many of the server's notices (plainmsg, alertmsg) have been handled,
  // their boxes closed: an account request waits for the next one.
  int NoticesHandled = 0;
  // Who the player list shows, for the joins and leaves that change it.
  PlayerRoster Players;
  // The lobby window's connection, which the lobby window opens and lets go.
  ConnectionOwner Connections;
  // The last connection step showed its own box about why it failed.
  bool ConnectFailureTold = false;
};

}  // namespace modClientTCP
