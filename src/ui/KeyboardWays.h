#pragma once

class QAbstractButton;
class QWidget;

namespace ui {

// Escape presses `close` (the window's Close or OK button).
void CloseOnEscape(QWidget& window, QAbstractButton& close);

}  // namespace ui
