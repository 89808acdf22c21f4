/*
 * Builds the window registry and the views over it, and makes the one live program reachable
 * through a file-wide pointer.
 */
#include "app/Program.h"

#include "chat/modText.h"
#include "core/Framing.h"
#include "ui/RegistryViews.h"
#include "ui/Windows.h"

namespace {
Program* current = nullptr;
}

Program::Program(Platform platform) : platform_(std::move(platform)) {
  Q_ASSERT_X(!current, "Program", "only one program at a time");
  // Set before the windows are made, so code run during their construction can already use
  // Instance().
  current = this;
  windows_ = std::make_unique<ui::Windows>();
  windowsInstalled_ = std::make_unique<Installed<ui::Windows>>(*windows_);
  views_ = std::make_unique<ui::RegistryViews>(*windows_);
  modText::WatchUnsendableText();
}

// The windows go first: their destruction may still reach the views.
Program::~Program() {
  // Clears the notice set by WatchUnsendableText, which would otherwise stay in place after this
  // program.
  Framing::SetUnsendableNotice({});
  views_.reset();
  windows_.reset();
  windowsInstalled_.reset();
  current = nullptr;
}

Program& Program::Instance() {
  Q_ASSERT_X(current, "Program::instance", "no program");
  return *current;
}

bool Program::Exists() { return current != nullptr; }
