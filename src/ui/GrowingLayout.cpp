/*
 * Keeps a container's controls in step with its size. A filter on the container sees each resize
 * and places every control from its noted geometry, not its present one, so rounding does not
 * build up over many resizes.
 */
#include "ui/GrowingLayout.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

int share(Band band, int extra) {
  switch (band) {
    case Band::None:
      return 0;
    case Band::Upper:
      return extra / 3;
    case Band::Lower:
      // The remainder rather than two thirds, so both bands add up to the whole: of 10 extra
      // pixels, Upper gets 3 and Lower 7.
      return extra - extra / 3;
    case Band::All:
      return extra;
  }
  return 0;
}

}  // namespace

Grower::Grower(QWidget& container, QSize designed, std::vector<Growth> controls, std::function<void()> after)
    : QObject(&container),
      container_(container),
      designed_(designed),
      controls_(std::move(controls)),
      after_(std::move(after)) {
  for (const Growth& growth : controls_) places_.push_back(growth.control->geometry());
  container.installEventFilter(this);
}

void Grower::Rebase(QSize designed) {
  designed_ = designed;
  // The controls must already stand at their new designed places here, as layOut then moves them.
  for (std::size_t i = 0; i < controls_.size(); ++i) places_[i] = controls_[i].control->geometry();
  layOut(container_.size());
}

bool Grower::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) layOut(static_cast<QWidget*>(watched)->size());
  // False lets the container handle the resize itself as well.
  return false;
}

void Grower::layOut(QSize size) {
  const int wider = std::max(0, size.width() - designed_.width());
  const int deeper = std::max(0, size.height() - designed_.height());
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const Growth& growth = controls_[i];
    QRect place = places_[i];
    place.translate(growth.moveRight ? wider : 0, share(growth.moveDown, deeper));
    place.setSize(place.size() + QSize(growth.widen ? wider : 0, share(growth.deepen, deeper)));
    growth.control->setGeometry(place);
  }
  if (after_) after_();
}

Grower& GrowWithContainer(QWidget& container, QSize designed, std::vector<Growth> controls,
                          std::function<void()> after) {
  return *new Grower(container, designed, std::move(controls), std::move(after));
}

}  // namespace ui
