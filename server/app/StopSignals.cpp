/*
 * Turns the stop signals into a drain or a quit; a flag kept inside the callback remembers that
 * the drain has begun.
 */
#include "server/app/StopSignals.h"

#include "server/app/SignalPipe.h"

#include <QCoreApplication>

#include <csignal>

namespace lobbyd {

void OnStopSignals(QCoreApplication& app, std::function<void()> drain) {
  OnSignals(app, {SIGTERM, SIGINT}, [&app, drain = std::move(drain), draining = false](int signal) mutable {
    if (signal == SIGTERM && !draining) {
      draining = true;
      return drain();
    }
    app.quit();
  });
}

}  // namespace lobbyd
