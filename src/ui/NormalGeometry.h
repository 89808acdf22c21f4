#pragma once

#include "platform/WebPage.h"

class QWidget;

namespace ui {

// The web engine's page re-creates the native window of the top-level
// window it goes into; a maximised window made anew has no size of its own
// to go back to (a window manager maps it unmaximised at the full size), and
// un-maximising leaves it at the full screen size. The factory returned
// notes `window`'s normal place and size before each page is made while the
// window is maximised or full screen; when the native window is made anew it
// maximises the window again from that size, and when the window next
// returns to normal it gives that size back. An empty factory stays empty.
WebPageFactory KeepingNormalGeometry(QWidget& window, WebPageFactory pages);

}  // namespace ui
