#pragma once

#include "server/cluster/Cluster.h"
#include "server/lobby/Lobby.h"

#include <QPointer>

#include <functional>

namespace lobbyd {

class Connection;

// The one way a message reaches players: to the sessions on this server it
// concerns, and over the bus to the other servers when it may concern
// players there. What arrives from the bus goes through the same local
// step. A sender whose message could not reach the other servers is told.
class Delivery {
 public:
  // What delivering here needs from the server.
  struct Local {
    std::function<bool(const Session&)> isStaff;
    std::function<void(Session&, const QString& alert)> endSession;
    // `name` came, went or changed: new lists are due.
    std::function<void(const QString& name)> presence;
    // The sender's message reached only this server.
    std::function<void(Connection&)> undelivered;
  };

  Delivery(Lobby& lobby, Local local) : lobby_(lobby), local_(std::move(local)) {}
  void use(Cluster& cluster) { cluster_ = &cluster; }

  enum class Sent { Yes, NotOnline, Undelivered };
  // Here, and to the others unless it reached its one player here already.
  // A message for one player goes out only when the lobby has them online,
  // except the end of a session and a new staff level, which go out
  // whatever this server's list says (a login elsewhere may not be in it
  // yet).
  Sent send(const BusMessage& message, const Session* sender = nullptr);
  // What another server sent. True when it reached someone here.
  bool here(const BusMessage& message) const;

 private:
  Lobby& lobby_;
  Local local_;
  Cluster* cluster_ = nullptr;
};

}  // namespace lobbyd
