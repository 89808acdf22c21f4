#pragma once

class QWidget;

namespace ui {

// What the window registry needs of a window: its load step, its close
// request and its teardown step.
class Form {
 public:
  enum class CloseVerdict { Unload, Refuse, EndProgram };

  virtual ~Form() = default;
  virtual QWidget& Widget() = 0;

  // Runs once the window is created and registered, while it is hidden.
  virtual void Load() {}
  // Asked before every unload, whatever its reason.
  virtual CloseVerdict QueryUnload() { return CloseVerdict::Unload; }
  // Runs when the window is destroyed.
  virtual void Teardown() {}
};

}  // namespace ui
