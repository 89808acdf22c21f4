/*
 * Starts the logic program with an optional packet handler, and runs deferred deletes before its
 * members go.
 */
#include "LogicProgram.h"

#include "net/modClientTCP.h"

#include <utility>

LogicProgram::LogicProgram(Options options, modClientTCP::LobbyConnection::PacketHandler handle)
    : TestPlatform(options), platform_(takePlatform()) {
  if (handle) tcp.Connections.SetPacketHandler(std::move(handle));
}

LogicProgram::~LogicProgram() { RunDeferredDeletes(); }
