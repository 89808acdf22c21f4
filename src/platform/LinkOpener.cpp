/*
 * Hands a web address to the desktop through Qt.
 */
#include "platform/LinkOpener.h"

#include <QDesktopServices>

void DesktopLinkOpener::Open(const QUrl& address) { QDesktopServices::openUrl(address); }
