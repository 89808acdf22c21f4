#pragma once

#include <cstdint>

// A 32-bit millisecond counter that wraps, like the system's tick count.
class Ticks {
 public:
  virtual ~Ticks() = default;
  virtual std::uint32_t Now() = 0;
};

// Milliseconds of the monotonic clock, cut to 32 bits.
class SystemTicks final : public Ticks {
 public:
  std::uint32_t Now() override;
};
