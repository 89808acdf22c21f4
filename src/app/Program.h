#pragma once

#include "audio/SoundState.h"
#include "chat/GameLogicState.h"
#include "chatview/InputKeys.h"
#include "data/TypesState.h"
#include "net/ClientTcpState.h"
#include "platform/Platform.h"

#include <QString>

#include <memory>

namespace ui {
class Windows;
}

// The whole program-wide state: one struct per module, the platform bundle and
// the window registry. main() creates one; every test creates its own, so no
// test sees another's state. At most one exists at a time.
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

  modClientTCP::State tcp;
  modTypes::State types;
  modGameLogic::State chat;
  modSound::State sound;
  chatview::InputMemory input;  // the input box's sent lines and hint, for the whole run

 private:
  Platform platform_;
  std::unique_ptr<ui::Windows> windows_;
};

// A file in the program folder; `relative` may start with a subfolder ("Music/x.mid").
// Installed, the shipped Music/ and home/ files may lie in the data folder instead.
QString ProgramFile(const QString& relative);
