#include "platform/Yield.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

void Yield() {
  QCoreApplication::processEvents();
  // Deliveries that the pass above scheduled (a socket's data arrival) run
  // now, nested in the caller, not after it returns.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void YieldAndWait(int maxMilliseconds) {
  Yield();
  QEventLoop loop;
  QTimer::singleShot(maxMilliseconds, &loop, &QEventLoop::quit);
  loop.exec();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}
