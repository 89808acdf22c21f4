#pragma once

#include <initializer_list>

class QWidget;

namespace ui {

enum class Placement { ScreenCentre, SystemDefault };
enum class Taskbar { Shown, Hidden };

// A fixed-size window with a title bar and a close button only. The twips
// give the whole window, frame included, as it was designed; the client
// area is what is left inside a small tool-window frame. Enter presses the
// focused button. Call it once the window's controls and layout are set; the
// size follows the text scale from then on.
void MakeFixedWindow(QWidget& window, int widthTwips, int heightTwips, Placement placement, Taskbar taskbar);

// The keyboard (Tab) order of a window's controls, first to last.
void SetKeyboardOrder(std::initializer_list<QWidget*> order);

}  // namespace ui
