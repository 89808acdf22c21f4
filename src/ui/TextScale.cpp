#include "ui/TextScale.h"

#include "platform/Preferences.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace TextScale {

namespace {

qreal factor_ = 1;

// One thing a widget computes from the scale. A child of the widget, so it
// goes with it and nothing keeps a list of its own.
class Follower final : public QObject {
 public:
  Follower(QWidget& widget, std::function<void()> apply, Stage stage)
      : QObject(&widget), apply_(std::move(apply)), stage_(stage) {}
  void apply() const { apply_(); }
  Stage stage() const { return stage_; }
  // How deep inside its window the widget is.
  int depth() const {
    int depth = 0;
    for (const QWidget* up = static_cast<QWidget*>(parent()); !up->isWindow(); up = up->parentWidget()) ++depth;
    return depth;
  }

 private:
  std::function<void()> apply_;
  Stage stage_;
};

// What Qt 6.4 leaves as it was when the application's font changes, each
// with the event that makes it measure itself again: a control with a style
// sheet of its own (the password boxes' "*") keeps its font; a combo box
// keeps the smallest size its old font gave it; a label that never held a
// text keeps its old height.
void refreshWhatQtLeavesStale() {
  QEvent fontChange(QEvent::ApplicationFontChange), styleChange(QEvent::StyleChange),
      contentsChange(QEvent::ContentsRectChange);
  for (QWidget* widget : QApplication::allWidgets()) {
    if (!widget->isWindow() && widget->testAttribute(Qt::WA_StyleSheet)) QApplication::sendEvent(widget, &fontChange);
    if (qobject_cast<QComboBox*>(widget)) QApplication::sendEvent(widget, &styleChange);
    if (const auto* label = qobject_cast<QLabel*>(widget); label && label->text().isEmpty())
      QApplication::sendEvent(widget, &contentsChange);
  }
}

void applyScale(int percent) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  const qreal desktop = font.pointSizeF() > 0 ? font.pointSizeF() : kDesignedPoints;
  SetFactor(FactorFor(percent, desktop));
  font.setPointSizeF(desktop * percent / 100.0);
  QApplication::setFont(font);
  // Qt tells the widgets later; the followers measure them now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
  refreshWhatQtLeavesStale();
}

}  // namespace

qreal FactorFor(int percent, qreal desktopPoints) {
  // At 150 percent, a 12-point desktop font gives 1.5 * 12 / 9 = 2, while a 6-point one gives 1.5
  // * 1.
  return percent / 100.0 * std::max<qreal>(1, desktopPoints / kDesignedPoints);
}

void Decide() { applyScale(Preferences::TextScale()); }

void Change(int percent) {
  applyScale(percent);
  Reapply();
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

void Follow(QWidget& widget, std::function<void()> apply, Stage stage) {
  (new Follower(widget, std::move(apply), stage))->apply();
}

void SetFont(QWidget& widget, const QFont& font, qreal designedPoints) {
  Follow(
      widget,
      [&widget, font, designedPoints] {
        QFont scaled = font;
        scaled.setPointSizeF(Points(designedPoints));
        widget.setFont(scaled);
      },
      Stage::Font);
}

void SetFixedSize(QWidget& widget, QSize designed) {
  Follow(widget, [&widget, designed] { widget.setFixedSize(Scaled(designed)); });
}

void Reapply() {
  struct Due {
    QPointer<const Follower> follower;
    Stage stage;
    int depth;
  };
  std::vector<Due> due;
  for (const QWidget* widget : QApplication::allWidgets())
    for (const QObject* child : widget->children())
      if (const auto* follower = dynamic_cast<const Follower*>(child))
        due.push_back({follower, follower->stage(), follower->depth()});
  // A widget's own followers keep the order they were given in.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    return a.stage != b.stage ? a.stage < b.stage : a.depth > b.depth;
  });
  for (const Due& one : due)
    if (one.follower) one.follower->apply();
}

}  // namespace TextScale
