#pragma once

class QAbstractButton;
class QWidget;

namespace ui {

// Escape presses `close` (the window's Close or OK button).
void CloseOnEscape(QWidget& window, QAbstractButton& close);

// When the small window hides or closes while the lobby is on screen, the
// lobby becomes the active window again with the focus in its chat input,
// so a keyboard user goes on typing where they were.
void ReturnFocusToChatInput(QWidget& window);

}  // namespace ui
