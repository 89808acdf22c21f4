#include "platform/Ticks.h"

#include <QElapsedTimer>

std::uint32_t SystemTicks::Now() {
  return static_cast<std::uint32_t>(QElapsedTimer().msecsSinceReference() & 0xFFFFFFFFu);
}
