#pragma once

#include "core/Framing.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace modClientTCP {

struct State {
  // What has arrived and not yet been cut into messages. Emptied only by
  // LoadServerAddress: a partial message survives a reconnect.
  Framing::Framer RecvBuffer;
  // How deep ReceiveData is nested in itself right now.
  int receiveDepth = 0;

  QString ServerName;
  std::int32_t MaxRooms = 0;
  std::int32_t MaxInfoExtra = 0;
  bool InGame = false;

  // Where complete messages go; HandlePacket unless a test watches them.
  std::function<void(const QString&)> packetHandler;
};

}  // namespace modClientTCP
