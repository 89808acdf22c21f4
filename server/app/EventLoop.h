#pragma once

namespace lobbyd {

// The server's main thread runs on an epoll dispatcher of its own (see
// EpollDispatcher), and the threads Qt starts on Qt's poll() dispatcher, not
// GLib's: GLib keeps its descriptors in lists, so every socket notifier a
// connection turns on or off costs time that grows with the lobby. Called
// before the QCoreApplication is made; an operator's own QT_NO_GLIB is left
// as it is.
void UseOwnEventLoop();

// Whether the running application's main loop is the epoll one.
bool OnOwnEventLoop();

}  // namespace lobbyd
