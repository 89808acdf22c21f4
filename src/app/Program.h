#pragma once

#include "app/ModuleStates.h"
#include "chatview/InputKeys.h"
#include "features/ConnectionNotice.h"
#include "features/LobbyHistory.h"
#include "features/PresenceLines.h"
#include "features/Reconnect.h"
#include "features/SecureNotice.h"
#include "platform/Installed.h"
#include "platform/Platform.h"

#include <memory>

namespace ui {
class Windows;
class RegistryViews;
}  // namespace ui

// The program assembled: the logic's module states and events, the platform
// bundle, the window registry and the logic's views on it, each installed
// where its module reaches it. main() creates one; every test
// creates its own, so no test sees another's state. At most one exists at a
// time.
class Program {
 public:
  explicit Program(Platform platform);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  static Program& Instance();
  static bool Exists();

  Platform& platform() { return platform_; }
  ui::Windows& windows() { return *windows_; }

  chatview::InputMemory input;  // the input box's sent lines and hint, for the whole run

 private:
  Installed<chatview::InputMemory> inputInstalled_{input};
  ModuleStates states_;
  Platform platform_;
  Installed<Platform> platformInstalled_{platform_};
  std::unique_ptr<ui::Windows> windows_;
  std::unique_ptr<Installed<ui::Windows>> windowsInstalled_;
  std::unique_ptr<ui::RegistryViews> views_;
  // What follows the lobby's events for the whole run.
  features::PresenceLines presence_{states_.events, *platform_.ticks, NewAlarm()};
  // Before reconnecting says its first try; asks it what the loss will bring.
  features::ConnectionNotice connectionNotice_{
      states_.events, {[this] { return reconnect_.TakesUpLoss(); }, [this] { return reconnect_.Trying(); }}};
  features::SecureNotice secureNotice_{states_.events};  // the first line after a login
  features::LobbyHistory history_{states_.events};        // the kept lines, and the gaps filled
  features::Reconnect reconnect_{states_.events, *platform_.alarm, *platform_.ticks};
  Installed<features::Reconnect> reconnectInstalled_{reconnect_};
};
