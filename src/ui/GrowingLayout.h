#pragma once

#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

class QWidget;

namespace ui {

// Which part of the height a container gains past its designed size a
// control follows: none, the upper band's third, the lower band's two
// thirds, or all of it.
enum class Band { None, Upper, Lower, All };

// How one control follows its container's growth: it moves right by all the
// extra width or not at all, moves down by a band's share of the extra
// height, and widens and deepens likewise.
struct Growth {
  QWidget* control;
  bool moveRight;
  Band moveDown;
  bool widen;
  Band deepen;
};

// From now on, whenever `container` is resized, every control takes the
// geometry it has now plus its share of what the container has grown past
// `designed`; at the designed size or smaller, exactly the geometry it has
// now. `after` runs after each layout.
void GrowWithContainer(QWidget& container, QSize designed, std::vector<Growth> controls,
                       std::function<void()> after = {});

}  // namespace ui
