#pragma once

#include "server/guard/GuessThrottle.h"
#include "server/lobby/RoomRules.h"
#include "server/net/Clock.h"
#include "server/net/Connection.h"
#include "server/net/FloodLimit.h"
#include "server/net/ProxyTrust.h"
#include "server/ops/Log.h"
#include "server/store/PasswordHasher.h"

#include <QSslConfiguration>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace lobbyd {

struct ServerConfig {
  QString databasePath;
  QString serverName = QStringLiteral("Vintrel Lobby");
  int maxConnections = 1000;  // also the player limit maxinfo announces
  int maxRooms = 50;
  // Players a room (--room-size), and rooms a player is in at once.
  rooms::Limits roomLimits;
  // A room's number of players goes out at most this often.
  int roomCountDelayMs = 100;
  HashCost hashCost = HashCost::interactive();
  int hashThreads = 2;  // each interactive hash holds 64 MiB while it runs
  // Password jobs queued or running: in all, and from one address. Each
  // connection has at most one.
  int maxPendingHashes = 64;
  int maxPendingHashesPerAddress = 4;
  GuessSettings guesses;
  FloodSettings creationsPerAddress{3, 20'000};  // three, then one every 20 s
  // Every request of a connection, logged in or not; chat also has its own.
  FloodSettings requests{30, 50};
  FloodSettings chatFlood;
  // Connections that have not logged in: silent ones cannot fill the lobby.
  int maxGuests = 256;
  int maxGuestsPerAddress = 16;
  int loginTimeoutMs = 30'000;
  // A full guest table gives the place of the guest silent the longest to a
  // newcomer, once that guest has been silent this long (a real client sends
  // its login within milliseconds); over three quarters full, a guest silent
  // this long is closed.
  int guestSilenceMs = 1000;
  int guestSilenceUnderPressureMs = 5000;
  // Refused newcomers waited for at once, so that the one that opened TLS
  // hears why inside TLS (within limits.refusalMs); past this many, the
  // rest are told at once without a handshake, so refusals cannot make the
  // server run handshakes without bound. Within the descriptors kept back
  // for refusals.
  int refusalsAtOnce = 32;
  int acceptPauseMs = 1000;  // after accept ran out of file descriptors
  // Balancers whose connections name their client in a PROXY header first;
  // a balancer writes it at once, so a short wait is plenty.
  ProxyTrust proxyFrom;
  int proxyHeaderTimeoutMs = 5000;
  int housekeepingMs = 250;  // how often timeouts and waiting jobs are looked at
  ConnectionLimits limits;
  // A drain first closes the listener and answers /health with 503 for this
  // long while the players go on, so a balancer marks the server down (two
  // of HAProxy's usual checks) and sends newcomers elsewhere. Then players
  // that took restart are told when to come back, spread so that about
  // `restartReturnsPerSecond` return each second, and get this long to
  // close before the server closes on them.
  int drainListenerClosedMs = 4000;
  int restartReturnsPerSecond = 100;
  int restartCloseGraceMs = 2000;
  LogSettings logRepeats;
  // Logins and logouts that come close together share one new player list:
  // every list goes to every player, so one per event would grow with N².
  int onlineListDelayMs = 100;
  // And at least this long per player here: each list goes to every one of
  // them, so in a big lobby's storm the bursts grow instead of the sends.
  int onlineListDelayPerPlayerUs = 100;
  // Servers sharing a PostgreSQL database: how often each writes that it is
  // alive. One silent for four beats is taken for dead and its players
  // leave everyone's list.
  int heartbeatMs = 5000;
  // How often the staff levels of this server's players are read again,
  // all in one statement: a level the bus did not bring (a lost
  // notification, the command line's grant to a lone server) counts within
  // this time. Every other change arrives at once.
  int levelRefreshMs = 5000;
  // The lines everyone saw: kept this many days (0 keeps none and offers
  // no history), at most `historyKeptPerRoom` a room; a client that takes
  // the history gets the last `historyLines` when it arrives.
  int historyDays = 7;
  int historyLines = 50;
  int historyKeptPerRoom = 10'000;
  int historyPruneMs = 60'000;
  // TLS on the same port for a client whose first byte opens a handshake;
  // none: every connection is plain. Required: a plain client is told to
  // turn on its secure connection and closed.
  std::optional<QSslConfiguration> tls;
  bool requireTls = false;
  // Without TLS, why: what the start's log line says.
  QString noTlsReason;
  Log::Sink logSink;  // empty: the output below
  LogOutput logOutput;
  // Tests: the database is unreachable while this says so.
  std::function<bool()> storeOutage;
  std::shared_ptr<const Clock> clock = std::make_shared<SteadyClock>();
};

}  // namespace lobbyd
