#pragma once

#include "features/EarlierLines.h"

#include <QObject>

namespace lobby {
class LobbyEvents;
}

namespace features {

// The kept lines in the lobby's log and in each room's: what the server
// replays goes there in the log's muted colour, and the gaps are asked for.
class LobbyHistory final : public QObject {
 public:
  explicit LobbyHistory(lobby::LobbyEvents& events);

 private:
  EarlierLines lines_;
};

}  // namespace features
