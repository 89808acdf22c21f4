/*
 * Counts milliseconds on the steady clock and keeps the low 32 bits, so 4294967301 reads 5.
 */
#include "platform/Ticks.h"

#include <chrono>

std::uint32_t SystemTicks::Now() {
  const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count();
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(milliseconds) & 0xFFFFFFFFu);
}
