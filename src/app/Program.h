#pragma once

#include "audio/SoundState.h"
#include "chat/GameLogicState.h"
#include "data/TypesState.h"
#include "lobby/LobbyEvents.h"
#include "net/ClientTcpState.h"
#include "platform/Installed.h"
#include "platform/Platform.h"

#include <memory>

namespace ui {
class Windows;
class RegistryViews;
}  // namespace ui

// The program assembled: one state struct per module, the platform bundle,
// the lobby's events, the window registry and the logic's views on it, each
// installed where its module reaches it. main() creates one; every test
// creates its own, so no test sees another's state. At most one exists at a
// time.
class Program {
 public:
  explicit Program(Platform platform);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  static Program& instance();
  static bool exists();

  Platform& platform() { return platform_; }
  ui::Windows& windows() { return *windows_; }
  lobby::LobbyEvents& events() { return events_; }

  modClientTCP::State tcp;
  modTypes::State types;
  modGameLogic::State chat;
  modSound::State sound;

 private:
  Platform platform_;
  lobby::LobbyEvents events_;
  Installed<modClientTCP::State> tcpInstalled_{tcp};
  Installed<modTypes::State> typesInstalled_{types};
  Installed<modGameLogic::State> chatInstalled_{chat};
  Installed<modSound::State> soundInstalled_{sound};
  Installed<Platform> platformInstalled_{platform_};
  Installed<lobby::LobbyEvents> eventsInstalled_{events_};
  std::unique_ptr<ui::Windows> windows_;
  std::unique_ptr<Installed<ui::Windows>> windowsInstalled_;
  std::unique_ptr<ui::RegistryViews> views_;
};
