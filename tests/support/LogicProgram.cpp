#include "LogicProgram.h"

#include "net/modClientTCP.h"

#include <utility>

LogicProgram::LogicProgram(Options options, modClientTCP::LobbyConnection::PacketHandler handle)
    : TestPlatform(options),
      platform_(takePlatform()),
      views([this] { return platform_.newSocket(); },
            handle ? std::move(handle) : modClientTCP::LobbyConnection::PacketHandler(&modClientTCP::HandlePacket)) {}

LogicProgram::~LogicProgram() { RunDeferredDeletes(); }
