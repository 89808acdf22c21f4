#pragma once

#include "net/LobbyConnection.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace modClientTCP {

// The lobby's one connection, owned by the logic. The lobby window opens a
// new, closed one when it comes into being and lets it go when it is
// unloaded, so a lobby window made afterwards brings a new socket.
class ConnectionOwner {
 public:
  ConnectionOwner();
  ~ConnectionOwner();
  ConnectionOwner(const ConnectionOwner&) = delete;
  ConnectionOwner& operator=(const ConnectionOwner&) = delete;

  // Where complete messages go: HandlePacket unless a test says otherwise.
  void SetPacketHandler(LobbyConnection::PacketHandler handle);

  // A new connection on a new socket from the platform; the one before is let go.
  LobbyConnection& Open();
  // The connection is no longer the lobby's. It is deleted once control
  // returns to the event loop: a handler of the window that held it, or its
  // own receive loop, may still be on the stack.
  void Release(LobbyConnection* connection);
  // The lobby's connection; null while there is no lobby window.
  LobbyConnection* Current() const { return current_.get(); }

 private:
  LobbyConnection::PacketHandler handle_;
  std::unique_ptr<LobbyConnection> current_;
  // Let go and not yet deleted; whatever is left goes with the owner.
  QList<QPointer<LobbyConnection>> released_;
};

}  // namespace modClientTCP
