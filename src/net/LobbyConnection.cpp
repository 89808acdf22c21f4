#include "net/LobbyConnection.h"

#include "lobby/LobbyEvents.h"
#include "platform/Socket.h"

#include <utility>

namespace modClientTCP {

LobbyConnection::LobbyConnection(std::unique_ptr<Socket> socket, PacketHandler handler)
    : socket_(std::move(socket)), handle_(std::move(handler)) {
  connect(socket_.get(), &Socket::DataArrival, this, &LobbyConnection::ReceiveData);
  connect(socket_.get(), &Socket::StateChanged, this, &LobbyConnection::stateChanged);
  connected_ = IsConnected();
}

LobbyConnection::~LobbyConnection() { socket_->disconnect(this); }

bool LobbyConnection::IsConnected() const { return socket_->State() == Socket::kConnected; }

void LobbyConnection::SendWithoutYield(const QString& text) {
  if (IsConnected()) socket_->SendData(text);
}

void LobbyConnection::Close() {
  closing_ = true;
  socket_->Close();
  closing_ = false;
  stateChanged();
}

void LobbyConnection::Drop() {
  socket_->Close();
  stateChanged();
}

// Reported once per connection, whichever way the socket left it.
void LobbyConnection::stateChanged() {
  const bool connected = IsConnected();
  const bool lost = connected_ && !connected && !closing_;
  connected_ = connected;
  if (lost) emit lobby::Events().ConnectionLost();
}

}  // namespace modClientTCP
