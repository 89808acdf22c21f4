#pragma once

#include <QColor>

namespace chatview {

// The contrast ratio of two colours by their relative luminance, from 1
// (the same) to 21 (black and white).
double ContrastRatio(const QColor& a, const QColor& b);

// Below this ratio a line is hard to read on its ground.
constexpr double kReadableRatio = 3.0;

// The colour itself when it stands out from the ground by kReadableRatio or
// more; otherwise the shade of it, mixed with white on a dark ground (with
// black on a light one), that just reaches that ratio.
QColor ReadableOn(const QColor& colour, const QColor& ground);

}  // namespace chatview
