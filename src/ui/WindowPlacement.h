#pragma once

class QWidget;

namespace ui {

// Moves a window, at its present size, to the centre of its screen.
void CentreOnScreen(QWidget& window);
// Centres the window every time it is shown.
void CentreWhenShown(QWidget& window);

}  // namespace ui
