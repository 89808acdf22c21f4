/*
 * Lets three lines through per window and counts the rest until the count is taken.
 */
#include "chatview/AnnouncementPace.h"

#include <utility>

namespace chatview {

bool AnnouncementPace::Offer(std::uint32_t now) {
  if (!started_ || now - windowStart_ >= kWindowMs) {
    started_ = true;
    windowStart_ = now;
    said_ = 0;
  }
  if (said_ < kLinesPerWindow) {
    ++said_;
    return true;
  }
  ++heldBack_;
  return false;
}

int AnnouncementPace::SummaryDueIn(std::uint32_t now) const {
  // Unsigned subtraction survives the tick wrap: from 0xFFFFFFF0 to 5 is 21.
  const std::uint32_t passed = now - windowStart_;
  return passed >= kWindowMs ? 0 : int(kWindowMs - passed);
}

int AnnouncementPace::TakeHeldBack() { return std::exchange(heldBack_, 0); }

}  // namespace chatview
