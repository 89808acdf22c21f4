#include "ui/NormalGeometry.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <utility>

namespace ui {

namespace {

class NormalGeometryKeeper final : public QObject {
 public:
  explicit NormalGeometryKeeper(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
  }

  void Note() {
    if (!(window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    const QRect normal = window_.normalGeometry();
    if (normal.isValid()) kept_ = normal;
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::WindowStateChange || !kept_) return false;
    if (window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return false;
    const QRect normal = *std::exchange(kept_, std::nullopt);
    window_.setGeometry(normal);
    // A window manager may send its own idea of the size right after the
    // state: the kept one is given once more when that has come.
    QTimer::singleShot(0, this, [this, normal] {
      if (!window_.windowState() && window_.geometry() != normal) window_.setGeometry(normal);
    });
    return false;
  }

 private:
  QWidget& window_;
  std::optional<QRect> kept_;
};

}  // namespace

WebPageFactory KeepingNormalGeometry(QWidget& window, WebPageFactory pages) {
  if (!pages) return {};
  QPointer<NormalGeometryKeeper> keeper = new NormalGeometryKeeper(window);
  return [keeper, pages = std::move(pages)](QWidget& parent) {
    if (keeper) keeper->Note();
    return pages(parent);
  };
}

}  // namespace ui
