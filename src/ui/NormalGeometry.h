#pragma once

#include "platform/WebPage.h"

class QWidget;

namespace ui {

// The web engine's page re-creates the native window of the top-level
// window it goes into; a maximised window made anew has no size of its own
// to go back to, and un-maximising leaves it at the full screen size. The
// factory returned notes `window`'s normal place and size before each page
// is made while the window is maximised or full screen, and gives them back
// when it next returns to normal. An empty factory stays empty.
WebPageFactory KeepingNormalGeometry(QWidget& window, WebPageFactory pages);

}  // namespace ui
