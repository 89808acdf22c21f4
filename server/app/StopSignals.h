#pragma once

#include <functional>

class QCoreApplication;

namespace lobbyd {

// SIGINT ends the event loop, so the server shuts down in order (the
// database closed, the stop logged) instead of dying mid-write. SIGTERM
// calls `drain` instead, which lets the players go first; a second SIGTERM
// ends the loop at once.
void OnStopSignals(QCoreApplication& app, std::function<void()> drain);

}  // namespace lobbyd
