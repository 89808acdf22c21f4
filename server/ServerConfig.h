#pragma once

#include "server/Log.h"
#include "server/net/Connection.h"
#include "server/net/FloodLimit.h"
#include "server/store/PasswordHasher.h"

#include <QString>

namespace lobbyd {

struct ServerConfig {
  QString databasePath;
  QString serverName = QStringLiteral("Vintrel Lobby");
  int maxConnections = 1000;  // also the player limit maxinfo announces
  int maxRooms = 50;
  HashCost hashCost = HashCost::Interactive();
  int hashThreads = 2;  // each interactive hash holds 64 MiB while it runs
  int maxPendingHashes = 64;
  ConnectionLimits limits;
  FloodSettings chatFlood;
  // Logins and logouts that come close together share one new player list:
  // every list goes to every player, so one per event would grow with N².
  int onlineListDelayMs = 100;
  Log::Sink logSink;  // empty: standard output
};

}  // namespace lobbyd
