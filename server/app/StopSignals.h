#pragma once

class QCoreApplication;

namespace lobbyd {

// SIGTERM and SIGINT end the event loop, so the server shuts down in order
// (the database closed, the stop logged) instead of dying mid-write.
void QuitOnStopSignals(QCoreApplication& app);

}  // namespace lobbyd
