#pragma once

#include "core/protocol/Features.h"
#include "core/protocol/ServerMessages.h"
#include "server/net/FloodLimit.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>

namespace lobbyd {

class Connection;

// What a yes/no prompt does with its answer.
enum class PromptAction { LogOut };

// The limits a session starts with.
struct SessionLimits {
  FloodSettings requests;
  FloodSettings chat;
};

// One connection's place in the lobby.
struct Session {
  enum class State { Connected, Verifying, LoggedIn };

  Session(Connection* c, const QString& from, SessionLimits limits, qint64 nowMs)
      : connection(c),
        address(from),
        silentSinceMs(nowMs),
        requestLimit(limits.requests, nowMs),
        chatLimit(limits.chat, nowMs) {}

  bool loggedIn() const { return state == State::LoggedIn; }

  Connection* connection;
  QString address;  // the peer's, without the port
  // When it connected or last sent a complete message: a guest silent the
  // longest is the first to give its place up.
  qint64 silentSinceMs;
  State state = State::Connected;
  QString name;   // the account's name while logged in
  int index = 0;  // the player's index while logged in, from 1
  // The staff level, read with the account at login; a change made through
  // any server reaches the session over the bus. Every staff check reads it
  // here, not in the store.
  int level = 0;
  QDateTime since;
  bool away = false;
  QString awayReason;
  // What the session took of loginok's offer. With playerdelta: joins and
  // leaves instead of new lists, once it has had a whole list since its login;
  // with rooms: may join them, and hears of every room's number of players.
  protocol::FeatureSet features;
  bool wholeListDue = true;
  // The list its own request was sent while a burst was due: the burst
  // then brings it what changed since, and nobody else waits for it.
  std::shared_ptr<const QList<protocol::server::OnlineList::Player>> listedSince;
  // Only one password job at a time per connection.
  bool hashing = false;
  FloodLimit requestLimit;
  qint64 requestNoticeMs = -1;  // when the last "too fast" notice went out
  bool floodWarned = false;
  FloodLimit chatLimit;
  int lastPromptId = 0;
  QHash<int, PromptAction> prompts;
};

}  // namespace lobbyd
