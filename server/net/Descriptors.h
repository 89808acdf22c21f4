#pragma once

#include <QtGlobal>

namespace lobbyd {

// Descriptors the server keeps for itself: the listener, the database and
// its journal, the log, the hasher's threads, and room for a refused
// newcomer to be told so.
inline constexpr int kReservedDescriptors = 64;

// Raises the soft RLIMIT_NOFILE to the hard one; returns the soft limit now.
qint64 RaiseDescriptorLimit();

// The connection limit that fits in `descriptors` open files.
int FitConnections(int wanted, qint64 descriptors);

}  // namespace lobbyd
