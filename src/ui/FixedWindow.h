#pragma once

#include <functional>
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

// Runs `resize` on the window, which keeps its centre where it is shown,
// where the user's eyes are, and stays on its screen: how a window takes a
// new text scale.
void ResizeAboutCentre(QWidget& window, const std::function<void()>& resize);
// A window whose layout fixes its size takes its size at a new text scale
// at once, about its centre.
void FitLayoutAboutCentre(QWidget& window);

// The keyboard (Tab) order of a window's controls, first to last.
void SetKeyboardOrder(std::initializer_list<QWidget*> order);

}  // namespace ui
