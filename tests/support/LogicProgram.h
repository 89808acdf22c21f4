#pragma once

#include "RecordingViews.h"
#include "TestPlatform.h"
#include "app/ModuleStates.h"
#include "platform/Installed.h"

// A fresh program of the logic alone for one test: the module states, the
// lobby's events and a test platform, with recording views where the
// windows would be. No window exists, nor can one: these tests run without
// a widget application. Complete messages go to HandlePacket unless the
// test gives another handler.
class LogicProgram : public TestPlatform, public ModuleStates {
  Platform platform_;  // first: the views' sockets come from it

 public:
  explicit LogicProgram(Options options = {}, modClientTCP::LobbyConnection::PacketHandler handle = {});
  ~LogicProgram();

  Platform& platform() { return platform_; }

  RecordingViews views;

 private:
  Installed<Platform> platformInstalled_{platform_};
  Installed<lobby::LobbyView> lobbyViewInstalled_{views};
  Installed<lobby::WindowsView> windowsViewInstalled_{views};
  Installed<lobby::RequestForms> requestFormsInstalled_{views};
};
