#pragma once

#include <algorithm>

namespace lobbyd {

// How long to wait before each further try: the first wait, doubled after
// every failed try up to the longest; a success starts over.
class Backoff {
 public:
  constexpr Backoff(int firstMs, int longestMs) : firstMs_(firstMs), longestMs_(longestMs), nextMs_(firstMs) {}

  // The wait before the next try; the one after it is longer.
  int next() {
    const int wait = nextMs_;
    nextMs_ = std::min(longestMs_, nextMs_ * 2);
    return wait;
  }
  void reset() { nextMs_ = firstMs_; }

 private:
  int firstMs_;
  int longestMs_;
  int nextMs_;
};

}  // namespace lobbyd
