#include "chatview/ReadableColour.h"

#include <algorithm>
#include <cmath>

namespace chatview {

namespace {

double linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

int mix(int from, int to, double amount) { return int(std::lround(from + (to - from) * amount)); }

QColor mixed(const QColor& colour, const QColor& towards, double amount) {
  return QColor(mix(colour.red(), towards.red(), amount), mix(colour.green(), towards.green(), amount),
                mix(colour.blue(), towards.blue(), amount));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double lighter = std::max(luminance(a), luminance(b));
  const double darker = std::min(luminance(a), luminance(b));
  return (lighter + 0.05) / (darker + 0.05);
}

// The least mix, in steps of 1/256, that reaches the ratio; the ratio grows
// with the mix, so a halving search finds it.
QColor ReadableOn(const QColor& colour, const QColor& ground) {
  if (ContrastRatio(colour, ground) >= kReadableRatio) return colour;
  const QColor towards = luminance(ground) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
  int low = 0, high = 256;  // high always reaches the ratio: pure white or black does
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    (ContrastRatio(mixed(colour, towards, middle / 256.0), ground) >= kReadableRatio ? high : low) = middle;
  }
  return mixed(colour, towards, high / 256.0);
}

}  // namespace chatview
