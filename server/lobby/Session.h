#pragma once

#include "server/net/FloodLimit.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace lobbyd {

class Connection;

// What a yes/no prompt does with its answer.
enum class PromptAction { LogOut };

// One connection's place in the lobby.
struct Session {
  enum class State { Connected, Verifying, LoggedIn };

  explicit Session(Connection* c, FloodSettings flood) : connection(c), chatLimit(flood) {}

  bool loggedIn() const { return state == State::LoggedIn; }

  Connection* connection;
  State state = State::Connected;
  QString name;   // the account's name while logged in
  int index = 0;  // the player's index while logged in, from 1
  QDateTime since;
  bool away = false;
  QString awayReason;
  // Only one password job at a time per connection.
  bool hashing = false;
  bool floodWarned = false;
  FloodLimit chatLimit;
  int lastPromptId = 0;
  QHash<int, PromptAction> prompts;
};

}  // namespace lobbyd
