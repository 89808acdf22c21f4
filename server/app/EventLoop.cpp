#include "server/app/EventLoop.h"

#include "server/app/EpollDispatcher.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace lobbyd {

void UseOwnEventLoop() {
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
  if (!QCoreApplication::instance()) QCoreApplication::setEventDispatcher(new EpollDispatcher);
}

bool OnOwnEventLoop() { return qobject_cast<const EpollDispatcher*>(QAbstractEventDispatcher::instance()) != nullptr; }

}  // namespace lobbyd
