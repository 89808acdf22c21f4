#include "platform/widgets/DesktopLinkOpener.h"

#include <QDesktopServices>

// False when Qt finds no browser to start, or cannot start the one it found;
// a browser that starts and then fails is not seen here.
bool DesktopLinkOpener::Open(const QUrl& address) { return QDesktopServices::openUrl(address); }
