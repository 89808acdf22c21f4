#include "server/app/EventLoop.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QtGlobal>

namespace lobbyd {

void UseOwnEventLoop() {
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
}

bool OnOwnEventLoop() {
  const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  return dispatcher && !dispatcher->inherits("QEventDispatcherGlib");
}

}  // namespace lobbyd
