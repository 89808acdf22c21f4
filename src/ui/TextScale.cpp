/*
 * Keeps one process-wide factor, set by Decide from the user's percentage and the desktop font,
 * and multiplies designed sizes, places and point sizes by it.
 */
#include "ui/TextScale.h"

#include "platform/Preferences.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace TextScale {

namespace {
qreal factor_ = 1;
}

qreal FactorFor(int percent, qreal desktopPoints) {
  // At 150 percent, a 12-point desktop font gives 1.5 * 12 / 9 = 2, while a 6-point one gives 1.5
  // * 1.
  return percent / 100.0 * std::max<qreal>(1, desktopPoints / kDesignedPoints);
}

void Decide() {
  const int percent = Preferences::TextScale();
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // Qt reports -1 points for a font sized in pixels, hence the fallback.
  const qreal desktop = font.pointSizeF() > 0 ? font.pointSizeF() : kDesignedPoints;
  SetFactor(FactorFor(percent, desktop));
  font.setPointSizeF(desktop * percent / 100.0);
  QApplication::setFont(font);
}

qreal Factor() { return factor_; }
void SetFactor(qreal factor) { factor_ = factor > 0 ? factor : 1; }

int Scaled(int pixels) { return int(std::lround(pixels * factor_)); }
QSize Scaled(QSize size) { return {Scaled(size.width()), Scaled(size.height())}; }
// Edge by edge, so places that meet as designed still meet, never overlap.
QRect Scaled(QRect place) {
  // At factor 1.5, x 1 and width 1 give edges 2 and 3, so width 1; scaling the width alone would
  // give 2 and overlap a neighbour starting at 3.
  const int left = Scaled(place.x()), top = Scaled(place.y());
  return {left, top, Scaled(place.x() + place.width()) - left, Scaled(place.y() + place.height()) - top};
}
qreal Points(qreal designed) { return designed * factor_; }

}  // namespace TextScale
