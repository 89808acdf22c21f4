#pragma once

#include <QRect>
#include <QSize>

class QFont;

// How large the windows draw their text and their layout: the user's
// TextScale choice times what the desktop's own font size adds over the
// size the windows were laid out for. Decided once at start (Decide), so
// every window of a run agrees; 1 until then, and in tests unless set.
namespace TextScale {

// The desktop's font size the layouts were made for (Qt's size on a desktop
// that names none).
constexpr qreal kDesignedPoints = 9;

// The factor for `percent` (the choice) on a desktop whose font has
// `desktopPoints`: a larger desktop font enlarges, a smaller one never shrinks.
qreal FactorFor(int percent, qreal desktopPoints);

// Reads the choice and the desktop's font, sets the factor and gives the
// application its font at that size.
void Decide();

qreal Factor();
void SetFactor(qreal factor);

// Sizes and places as designed, at the factor.
int Scaled(int pixels);
QSize Scaled(QSize size);
QRect Scaled(QRect place);
// A designed point size at the factor.
qreal Points(qreal designed);

}  // namespace TextScale
