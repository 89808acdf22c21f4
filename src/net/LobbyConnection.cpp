/*
 * Ties a socket to the lobby and announces when its connection is lost. Socket state changes run
 * stateChanged, which compares the present state with connected_, the one last seen. close and
 * drop also call it themselves, and closing_ keeps changes signalled during a deliberate close
 * quiet.
 */
#include "net/LobbyConnection.h"

#include "lobby/LobbyEvents.h"
#include "platform/Socket.h"

#include <utility>

namespace modClientTCP {

LobbyConnection::LobbyConnection(std::unique_ptr<Socket> socket, PacketHandler handler)
    : socket_(std::move(socket)), handle_(std::move(handler)) {
  connect(socket_.get(), &Socket::DataArrival, this, &LobbyConnection::receiveData);
  connect(socket_.get(), &Socket::StateChanged, this, &LobbyConnection::stateChanged);
  connected_ = isConnected();
}

LobbyConnection::~LobbyConnection() { socket_->disconnect(this); }

bool LobbyConnection::isConnected() const { return socket_->State() == Socket::kConnected; }

void LobbyConnection::sendWithoutYield(const QString& text) {
  if (isConnected()) socket_->SendData(text);
}

void LobbyConnection::close() {
  closing_ = true;
  socket_->Close();
  closing_ = false;
  stateChanged();
}

void LobbyConnection::drop() {
  socket_->Close();
  stateChanged();
}

// Reported once per connection, whichever way the socket left it.
void LobbyConnection::stateChanged() {
  const bool connected = isConnected();
  const bool lost = connected_ && !connected && !closing_;
  // Updated before the signal goes out, so a handler that closes this connection in turn causes no
  // second report.
  connected_ = connected;
  if (lost) emit lobby::Events().ConnectionLost();
}

}  // namespace modClientTCP
