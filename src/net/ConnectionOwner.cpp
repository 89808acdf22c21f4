/*
 * Opening a connection first releases the current one, and a released connection stays listed
 * until its deferred deletion runs or the owner goes.
 */
#include "net/ConnectionOwner.h"

#include "net/modClientTCP.h"
#include "platform/Platform.h"
#include "platform/Socket.h"

#include <utility>

namespace modClientTCP {

ConnectionOwner::ConnectionOwner() : handle_(&HandlePacket) {}

ConnectionOwner::~ConnectionOwner() {
  // Those the event loop has already deleted read as null here, and deleting null does nothing.
  for (const QPointer<LobbyConnection>& connection : std::as_const(released_)) delete connection.data();
}

void ConnectionOwner::SetPacketHandler(LobbyConnection::PacketHandler handle) { handle_ = std::move(handle); }

LobbyConnection& ConnectionOwner::Open() {
  Release(current_.get());
  current_ = std::make_unique<LobbyConnection>(Platform::Installed().newSocket(), handle_, &EndOfBurst);
  return *current_;
}

void ConnectionOwner::Release(LobbyConnection* connection) {
  // A window that lets go after Open has replaced its connection changes nothing.
  if (!connection || connection != current_.get()) return;
  released_.removeAll(nullptr);
  released_.append(current_.get());
  current_.release()->deleteLater();
}

}  // namespace modClientTCP
