#pragma once

#include "core/Framing.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Socket;

namespace modClientTCP {

// The server connection the lobby window owns: its socket, what has arrived
// and not yet been cut into messages, and how deep the receive path is
// nested in itself. Complete messages go to `handle` (HandlePacket in the
// program).
class LobbyConnection final : public QObject {
  Q_OBJECT
 public:
  using PacketHandler = std::function<void(const QString& message)>;

  LobbyConnection(std::unique_ptr<Socket> socket, PacketHandler handle);
  ~LobbyConnection() override;

  Socket& socket() { return *socket_; }
  bool IsConnected() const;
  // Writes at once, without the yield SendPacket makes, and only while
  // connected (the games list request).
  void SendWithoutYield(const QString& text);
  // The program's own close: announced as no lost connection.
  void Close();
  // The server broke the rules of the stream: the connection is dropped,
  // and that is a lost connection.
  void Drop();

  // Emptied only by LoadServerAddress: a partial message survives a reconnect.
  Framing::Framer RecvBuffer;
  int receiveDepth = 0;
  const PacketHandler handle;

 private:
  void stateChanged();

  std::unique_ptr<Socket> socket_;
  bool connected_ = false;
  bool closing_ = false;
};

}  // namespace modClientTCP
