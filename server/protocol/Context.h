#pragma once

#include "server/cluster/Delivery.h"
#include "server/guard/GuessThrottle.h"
#include "server/guard/HashQueue.h"
#include "server/lobby/Lobby.h"
#include "server/lobby/RoomRules.h"
#include "server/net/Clock.h"
#include "server/ops/Counters.h"
#include "server/ops/Log.h"
#include "server/protocol/Messages.h"
#include "server/store/Accounts.h"
#include "server/store/ChatHistory.h"
#include "server/store/LobbyData.h"
#include "server/store/PasswordHasher.h"
#include "server/store/ResumeTokens.h"
#include "server/store/StoreLink.h"

#include <QObject>
#include <QString>

namespace lobbyd {

// The lobby's stored data, and whether the database answers.
struct Store {
  Accounts& accounts;
  LobbyData& lobbyData;
  ChatHistory& history;
  ResumeTokens& resumeTokens;
  const StoreLink& link;
  bool up() const { return link.up(); }
};

// Password work: the fair queue, the hasher, and the guesses counted per
// account and address. The hasher's answers come back through `owner`'s
// thread.
struct PasswordWork {
  HashQueue& queue;
  PasswordHasher& hasher;
  GuessThrottle& guesses;
  QObject& owner;
};

// What the lobby tells a client about itself at login.
struct LobbyFacts {
  QString serverName;
  int maxPlayers = 0;
  int maxRooms = 0;
  bool history = false;  // lines are kept and the history is offered
  int historyLines = 0;  // what a session that takes it is shown on arrival
  rooms::Limits roomLimits;
};

// What only the server does with a session: puts it online or takes it
// off, and decides whether logins and new accounts are let through.
class SessionControl {
 public:
  // Puts the session online lobby-wide, with the account's staff level.
  virtual Cluster::Claim logIn(Session& session, const Account& account) = 0;
  // Takes an online session off the player list; the connection stays.
  virtual void logOut(Session& session, const QString& why) = 0;
  // Tells the session why, logs it out and closes its connection.
  virtual void endSession(Session& session, const QString& alert) = 0;
  // A burst of list changes is waiting to go out.
  virtual bool onlineListDue() const = 0;
  // False while logins must be refused.
  virtual bool acceptingLogins() const = 0;
  // One more account creation from this address; false past the limit.
  virtual bool mayCreateAccount(const QString& address) = 0;
  // A creation let through that was answered busy instead of attempted:
  // the address has it back.
  virtual void creationNotAttempted(const QString& address) = 0;

 protected:
  ~SessionControl() = default;
};

// What a client's request may reach besides its own session, grouped by
// need. The server makes one and hands it to every handler; nothing of the
// server's listener, timers or draining is in it.
struct Context {
  LobbyFacts facts;
  const Clock& clock;
  Log& log;
  LoginCounts& logins;
  Lobby& lobby;
  Delivery& delivery;
  Store store;
  PasswordWork passwords;
  SessionControl& sessions;

  qint64 now() const { return clock.nowMs(); }
  Cluster& cluster() const { return delivery.cluster(); }
  // A chat line only this session sees.
  void notice(Session& session, const QString& text, Out::Colour colour = Out::Colour::Notice) const;
  // A log line that a client's request caused: summarised when it repeats.
  void clientLog(const Session& session, const QString& kind, const QString& event) const;
  // Stores the account's staff level and gives it to their session, on
  // whichever server it is; false when it could not be stored. The sender,
  // when given, is told if the other servers could not be reached.
  bool setLevel(const QString& name, int level, const Session* from = nullptr) const;
};

}  // namespace lobbyd
