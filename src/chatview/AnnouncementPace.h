#pragma once

#include <cstdint>

namespace chatview {

// How many lines a screen reader is given in a burst: the first few of each
// second are said, the rest only counted, so a flood cannot drown the
// reader. Times are tick counts in milliseconds (they may wrap).
class AnnouncementPace {
 public:
  static constexpr int kLinesPerWindow = 3;
  static constexpr std::uint32_t kWindowMs = 1000;

  // True: say this line now. False: it is counted, and `SummaryDueIn` says
  // when to tell the count.
  bool Offer(std::uint32_t now);
  // Milliseconds from `now` until the present window ends.
  int SummaryDueIn(std::uint32_t now) const;
  // The lines counted and not said since the last call.
  int TakeHeldBack();

 private:
  bool started_ = false;
  std::uint32_t windowStart_ = 0;
  int said_ = 0;
  int heldBack_ = 0;
};

}  // namespace chatview
