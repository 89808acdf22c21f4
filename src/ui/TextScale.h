#pragma once

#include <QRect>
#include <QSize>

#include <functional>

class QFont;
class QWidget;

// How large the windows draw their text and their layout: the user's
// TextScale choice times what the desktop's own font size adds over the
// size the windows were laid out for. Decided at start (Decide), so every
// window agrees; changed in a run (Change), every window open follows at
// once. 1 until then, and in tests unless set.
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
// Makes `percent` the choice for this run: the factor and the application's
// font, then everything that follows the scale in every window there is.
void Change(int percent);

qreal Factor();
void SetFactor(qreal factor);

// Sizes and places as designed, at the factor.
int Scaled(int pixels);
QSize Scaled(QSize size);
QRect Scaled(QRect place);
// A designed point size at the factor.
qreal Points(qreal designed);

// What a window computes from the factor or from fonts, it gives here, to
// run now and again after every change for as long as `widget` lives.
// Fonts go first, then sizes; among sizes the innermost widgets' first, so
// that a window sized from its controls sees them at the new scale.
enum class Stage { Font, Size };
void Follow(QWidget& widget, std::function<void()> apply, Stage stage = Stage::Size);
// The widget's font, at a designed point size.
void SetFont(QWidget& widget, const QFont& font, qreal designedPoints);
// The widget's fixed size, as designed.
void SetFixedSize(QWidget& widget, QSize designed);
// Runs every follower of every widget there is, at the present factor.
void Reapply();

}  // namespace TextScale
