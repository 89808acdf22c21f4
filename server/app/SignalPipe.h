#pragma once

#include <QObject>

#include <functional>
#include <initializer_list>

namespace lobbyd {

// Calls `handle(signal)` from the event loop of `owner`'s thread for each
// of `signals` the process receives: a signal handler itself may do no
// more than write to a descriptor.
void OnSignals(QObject& owner, std::initializer_list<int> signalNumbers, std::function<void(int signal)> handle);

}  // namespace lobbyd
