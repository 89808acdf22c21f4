#pragma once

#include <QElapsedTimer>

namespace lobbyd {

struct FloodSettings {
  int burst = 8;       // messages allowed back to back
  int refillMs = 500;  // one more message allowed per interval
};

// A token bucket: a few messages in a row are fine, a steady stream is
// throttled to one per refill interval.
class FloodLimit {
 public:
  explicit FloodLimit(FloodSettings settings = {}) : settings_(settings), tokens_(settings.burst) { clock_.start(); }

  // True when one more message may pass now.
  bool take() {
    refill();
    if (tokens_ == 0) return false;
    --tokens_;
    return true;
  }

 private:
  void refill() {
    if (settings_.refillMs <= 0) {
      tokens_ = settings_.burst;
      return;
    }
    const qint64 earned = clock_.elapsed() / settings_.refillMs;
    if (earned == 0) return;
    clock_.restart();
    tokens_ = int(std::min<qint64>(settings_.burst, tokens_ + earned));
  }

  FloodSettings settings_;
  int tokens_;
  QElapsedTimer clock_;
};

}  // namespace lobbyd
