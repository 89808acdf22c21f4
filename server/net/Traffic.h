#pragma once

#include <QtGlobal>

namespace lobbyd {

// Messages and bytes through the server's connections, for the metrics.
struct Traffic {
  quint64 messagesIn = 0;
  quint64 messagesOut = 0;
  quint64 bytesIn = 0;
  quint64 bytesOut = 0;
};

}  // namespace lobbyd
