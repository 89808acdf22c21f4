#pragma once

class QWidget;

namespace ui {

// Moves a window, at its present size, to the centre of its screen.
void CentreOnScreen(QWidget& window);

}  // namespace ui
