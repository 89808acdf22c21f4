#include "net/LobbyConnection.h"

#include "lobby/LobbyEvents.h"
#include "platform/Socket.h"

#include <utility>

namespace modClientTCP {

LobbyConnection::LobbyConnection(std::unique_ptr<Socket> socket, PacketHandler handler, BurstHandler burstDone)
    : socket_(std::move(socket)), handle_(std::move(handler)), burstDone_(std::move(burstDone)) {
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

// Reported once per connection, whichever way the socket left it. The end of
// a connection ends its unfinished message too: glued to the next
// connection's first bytes it would make a message neither server sent.
void LobbyConnection::stateChanged() {
  const bool connected = IsConnected();
  const bool ended = connected_ && !connected;
  const bool lost = ended && !closing_;
  connected_ = connected;
  if (ended) recvBuffer_.DropUnterminated();
  if (lost) emit lobby::Events().ConnectionLost();
}

}  // namespace modClientTCP
