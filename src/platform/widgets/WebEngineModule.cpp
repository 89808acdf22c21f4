/*
 * Pages come from a module sought from the executable's folder, so the application object must
 * exist first.
 */
#include "platform/widgets/WebView.h"

#include <QCoreApplication>

WebPageFactory RealWebPages() {
  return WebPagesFromModule(WebEngineModulePaths(QCoreApplication::applicationDirPath()));
}
