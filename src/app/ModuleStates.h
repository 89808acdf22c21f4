#pragma once

#include "audio/SoundState.h"
#include "chat/GameLogicState.h"
#include "data/TypesState.h"
#include "lobby/LobbyEvents.h"
#include "net/ClientTcpState.h"
#include "platform/Installed.h"

// Every logic module's program-wide state and the lobby's events, each
// installed where its module reaches it for as long as this lives. The
// program holds one; so does every test of the logic.
struct ModuleStates {
  modClientTCP::State tcp;
  modTypes::State types;
  modGameLogic::State chat;
  modSound::State sound;
  lobby::LobbyEvents events;

 private:
  Installed<modClientTCP::State> tcpInstalled_{tcp};
  Installed<modTypes::State> typesInstalled_{types};
  Installed<modGameLogic::State> chatInstalled_{chat};
  Installed<modSound::State> soundInstalled_{sound};
  Installed<lobby::LobbyEvents> eventsInstalled_{events};
};
