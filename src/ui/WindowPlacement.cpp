#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace ui {

void CentreOnScreen(QWidget& window) {
  if (const QScreen* screen = window.screen()) {
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
  }
}

namespace {

class CentreOnShow final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) CentreOnScreen(*static_cast<QWidget*>(watched));
    return false;
  }
};

}  // namespace

void CentreWhenShown(QWidget& window) { window.installEventFilter(new CentreOnShow(&window)); }

}  // namespace ui
