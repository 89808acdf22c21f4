#pragma once

#include <QtGlobal>

namespace lobbyd {

// This process as Prometheus' process_* metrics describe it; a figure the
// system does not give reads -1.
struct ProcessStats {
  double cpuSeconds = -1;  // user and system
  double residentBytes = -1;
  double virtualBytes = -1;
  double startTimeSeconds = -1;  // since the Unix epoch
  double openDescriptors = -1;
  double maxDescriptors = -1;
};

// From /proc/self and the descriptor limit.
ProcessStats ReadProcessStats();

}  // namespace lobbyd
