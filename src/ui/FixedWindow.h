#pragma once

#include <QString>

#include <initializer_list>

class QWidget;

namespace ui {

// Window sizes were designed in twips, 15 to a pixel at 96 dpi; Qt scales
// pixels on high-DPI screens itself.
constexpr int TwipsToPixels(int twips) { return (twips + 7) / 15; }

enum class Placement { ScreenCentre, SystemDefault };
enum class Taskbar { Shown, Hidden };

// A fixed-size window with a title bar and a close button only. The twips
// give the whole window, frame included, as it was designed; the client
// area is what is left inside a small tool-window frame. Call it once the
// window's layout is set.
void MakeFixedWindow(QWidget& window, int widthTwips, int heightTwips, Placement placement, Taskbar taskbar);

void CentreOnScreen(QWidget& window);

// The keyboard (Tab) order of a window's controls, first to last.
void SetKeyboardOrder(std::initializer_list<QWidget*> order);

// Gives a new control its name, as the window's handlers and tests know it.
template <class W>
W* Named(W* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

}  // namespace ui
