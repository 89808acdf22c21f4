#pragma once

#include "RecordingViews.h"
#include "TestPlatform.h"
#include "audio/SoundState.h"
#include "chat/GameLogicState.h"
#include "data/TypesState.h"
#include "lobby/LobbyEvents.h"
#include "net/ClientTcpState.h"
#include "platform/Installed.h"

// A fresh program of the logic alone for one test: the module states, the
// lobby's events and a test platform, with recording views where the
// windows would be. No window exists, nor can one: these tests run without
// a widget application. Complete messages go to HandlePacket unless the
// test gives another handler.
class LogicProgram : public TestPlatform {
  Platform platform_;  // first: the views' sockets come from it

 public:
  explicit LogicProgram(Options options = {}, modClientTCP::LobbyConnection::PacketHandler handle = {});
  ~LogicProgram();

  Platform& platform() { return platform_; }

  modClientTCP::State tcp;
  modTypes::State types;
  modGameLogic::State chat;
  modSound::State sound;
  lobby::LobbyEvents events;
  RecordingViews views;

 private:
  Installed<modClientTCP::State> tcpInstalled_{tcp};
  Installed<modTypes::State> typesInstalled_{types};
  Installed<modGameLogic::State> chatInstalled_{chat};
  Installed<modSound::State> soundInstalled_{sound};
  Installed<Platform> platformInstalled_{platform_};
  Installed<lobby::LobbyEvents> eventsInstalled_{events};
  Installed<lobby::LobbyView> lobbyViewInstalled_{views};
  Installed<lobby::WindowsView> windowsViewInstalled_{views};
  Installed<lobby::RequestForms> requestFormsInstalled_{views};
};
