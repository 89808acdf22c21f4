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

  void note() {
    if (!(window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    const QRect normal = window_.normalGeometry();
    if (normal.isValid()) kept_ = normal;
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (!kept_) return false;
    if (event->type() == QEvent::WinIdChange) {
      // Made anew, the native window is not maximised (or full screen) for
      // the window manager, whatever Qt holds: it is made normal at the kept
      // size and made large again, so the window manager keeps that size.
      QTimer::singleShot(0, this, [this] {
        const Qt::WindowStates large = window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        if (!kept_ || !large) return;
        window_.setWindowState(window_.windowState() & ~large);
        window_.setWindowState(window_.windowState() | large);
      });
      return false;
    }
    if (event->type() != QEvent::WindowStateChange) return false;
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
    if (keeper) keeper->note();
    return pages(parent);
  };
}

}  // namespace ui
