#pragma once

#include <QObject>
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

// Whenever the container is resized, every control takes its place (the
// geometry it had when the grower began) plus its share of what the
// container has grown past `designed`; at the designed size or smaller,
// exactly its place. `after` runs after each layout.
class Grower final : public QObject {
 public:
  Grower(QWidget& container, QSize designed, std::vector<Growth> controls, std::function<void()> after);

  // The controls' present geometries become their places at a new designed
  // size (the scale changed), and the container is laid out again.
  void Rebase(QSize designed);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void layOut(QSize size);

  QWidget& container_;
  QSize designed_;
  std::vector<Growth> controls_;
  std::vector<QRect> places_;
  std::function<void()> after_;
};

// A grower owned by `container`, from now on.
Grower& GrowWithContainer(QWidget& container, QSize designed, std::vector<Growth> controls,
                          std::function<void()> after = {});

}  // namespace ui
