#pragma once

#include "lobby/LoginOrigin.h"
#include "net/ConnectionOwner.h"
#include "core/protocol/Features.h"
#include "net/PlayerRoster.h"
#include "net/RoomBook.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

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
  // The window code of the last notice handled (0 for an alert): an answer
  // to an account request that leads to the login window is the request
  // done; one that opens the account window again asks for a change.
  std::int32_t AnswerWindow = 0;
  // The login the connection is answering, from its send until its answer is
  // over: at its message of the day, or for a login the program made by
  // itself at the welcome notice that follows it (our server sends one), its
  // first chat line, or an alert. A new connection answers no earlier login.
  struct LoginAnswer {
    lobby::LoginOrigin origin = lobby::LoginOrigin::User;
    bool motdHandled = false;
  };
  std::optional<LoginAnswer> LoginUnderWay;
  // The log's "Not sent" lines since the last message of the day: the user's
  // own login replaces the log (and may replace the lobby window), and
  // carries them into the new one, so nothing typed is lost.
  struct UnsentLine {
    QString text;
    int colourIndex = -1;
  };
  QList<UnsentLine> UnsentLines;
  // Who the player list shows, for the joins and leaves that change it.
  PlayerRoster Players;
  // When the list last caught up with it, in platform ticks.
  std::optional<std::uint32_t> PlayersShownAt;
  // What this client took of the last login's offer.
  protocol::FeatureSet Taken;
  RoomBook Rooms;
  // The lobby window's connection, which the lobby window opens and lets go.
  ConnectionOwner Connections;
  // The last connection step showed its own box about why it failed: the
  // server answered, but not securely.
  bool ConnectFailureTold = false;
  // In that box the user asked for Preferences.
  bool PreferencesAsked = false;
};

}  // namespace modClientTCP
