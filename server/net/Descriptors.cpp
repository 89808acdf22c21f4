/*
 * Raises the soft open-file limit as far as the hard one allows and fits the connection limit
 * under it; a result of -1 tells the second step that no limit is known.
 */
#include "server/net/Descriptors.h"

#include <sys/resource.h>

#include <algorithm>

namespace lobbyd {

qint64 RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return -1;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return limit.rlim_cur == RLIM_INFINITY ? -1 : qint64(limit.rlim_cur);
}

int FitConnections(int wanted, qint64 descriptors) {
  if (descriptors < 0) return wanted;  // no limit known
  // With 1024 descriptors and 2000 wanted this gives 960. wanted must be at least 1, or the
  // clamp's bounds cross.
  return int(std::clamp<qint64>(descriptors - kReservedDescriptors, 1, wanted));
}

}  // namespace lobbyd
