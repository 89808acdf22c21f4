#pragma once

#include "core/Framing.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class Socket;

namespace modClientTCP {

// The server connection: its socket, what has arrived and not yet been cut
// into messages, and how deep the receive path is nested in itself. Complete
// messages go to the packet handler (HandlePacket in the program), and the
// end of each run of them to the burst handler (EndOfBurst).
class LobbyConnection final : public QObject {
  Q_OBJECT
 public:
  using PacketHandler = std::function<void(const QString& message)>;
  // Told whether a flood's next slice follows.
  using BurstHandler = std::function<void(bool floodGoesOn)>;

  LobbyConnection(std::unique_ptr<Socket> socket, PacketHandler handle, BurstHandler burstDone = {});
  ~LobbyConnection() override;

  Socket& LobbySocket() { return *socket_; }
  bool IsConnected() const;
  // Writes at once, without the yield SendPacket makes, and only while
  // connected (the games list request, the bare user name).
  void SendWithoutYield(const QString& text);
  // The program's own close: announced as no lost connection.
  void Close();
  // The server broke the rules of the stream: the connection is dropped,
  // and that is a lost connection.
  void Drop();

  // Reads what arrived, cuts it into messages and hands each on; nested
  // arrivals continue from the same buffer.
  void ReceiveData(qint64 bytes);
  // Only LoadServerAddress empties it: a partial message survives a reconnect.
  void ClearReceived() { recvBuffer_.Clear(); }
  qsizetype PendingBytes() const { return recvBuffer_.PendingSize(); }
  int ReceiveDepth() const { return receiveDepth_; }

 private:
  class DepthGuard;

  void stateChanged();

  std::unique_ptr<Socket> socket_;
  const PacketHandler handle_;
  const BurstHandler burstDone_;
  Framing::Framer recvBuffer_;
  int receiveDepth_ = 0;
  bool sliceDue_ = false;  // a flood's next slice waits for the event loop to turn
  bool connected_ = false;
  bool closing_ = false;
};

}  // namespace modClientTCP
