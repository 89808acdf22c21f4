#pragma once

#include <QObject>

namespace ui {

class Windows;

// Every window of the program takes the keyboard focus as it shows (a
// window manager may refuse a window the user did not just click for; with
// none, nothing would give it), and gives it back when it hides: to the
// window that had it, or else to the lobby's chat input. Pop-ups and
// tooltips keep to themselves.
class WindowFocus final : public QObject {
 public:
  // Watches every window of the application until it is deleted.
  explicit WindowFocus(Windows& windows);
  ~WindowFocus() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Windows& windows_;
};

}  // namespace ui
