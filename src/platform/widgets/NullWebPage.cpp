#include "platform/widgets/WebView.h"

// Built without the web engine: the home tab stays empty.
WebPageFactory RealWebPages() { return {}; }
