#pragma once

#include <QtGlobal>

#include <algorithm>

namespace lobbyd {

struct FloodSettings {
  int burst = 8;       // messages allowed back to back
  int refillMs = 500;  // one more message allowed per interval
};

// A token bucket: a few messages in a row are fine, a steady stream is
// throttled to one per refill interval. Time comes from the caller.
class FloodLimit {
 public:
  explicit FloodLimit(FloodSettings settings = {}, qint64 nowMs = 0)
      : settings_(settings), tokens_(settings.burst), since_(nowMs) {}

  // True when one more message may pass at `nowMs`.
  bool take(qint64 nowMs) {
    refill(nowMs);
    if (tokens_ == 0) return false;
    --tokens_;
    return true;
  }
  // One message taken that never went after all.
  void giveBack() { tokens_ = std::min(settings_.burst, tokens_ + 1); }
  // Back to a full bucket by `nowMs`: nothing to remember any more.
  bool fullAt(qint64 nowMs) {
    refill(nowMs);
    return tokens_ == settings_.burst;
  }

 private:
  void refill(qint64 nowMs) {
    if (settings_.refillMs <= 0) {
      tokens_ = settings_.burst;
      return;
    }
    const qint64 earned = (nowMs - since_) / settings_.refillMs;
    if (earned <= 0) return;
    since_ += earned * settings_.refillMs;
    tokens_ = int(std::min<qint64>(settings_.burst, tokens_ + earned));
    if (tokens_ == settings_.burst) since_ = nowMs;
  }

  FloodSettings settings_;
  int tokens_;
  qint64 since_;
};

}  // namespace lobbyd
