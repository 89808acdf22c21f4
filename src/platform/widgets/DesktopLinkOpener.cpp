#include "platform/widgets/DesktopLinkOpener.h"

#include <QDesktopServices>

void DesktopLinkOpener::Open(const QUrl& address) { QDesktopServices::openUrl(address); }
