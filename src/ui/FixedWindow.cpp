#include "ui/FixedWindow.h"

#include "ui/TextScale.h"
#include "ui/Twips.h"
#include "ui/WindowPlacement.h"

#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {
// The frame of a fixed tool window the sizes were designed with.
constexpr int kBorderPixels = 3;
constexpr int kCaptionPixels = 17;
}  // namespace

void MakeFixedWindow(QWidget& window, int widthTwips, int heightTwips, Placement placement, Taskbar taskbar) {
  const Qt::WindowType type = taskbar == Taskbar::Hidden ? Qt::Tool : Qt::Window;
  window.setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  const QSize designed(Twips::Px(widthTwips) - 2 * kBorderPixels,
                       Twips::Px(heightTwips) - 2 * kBorderPixels - kCaptionPixels);
  TextScale::Follow(window, [&window, designed] {
    QSize size = TextScale::Scaled(designed);
    // The sizes were designed for a smaller system font: grow where this
    // one needs more room rather than cut captions off.
    if (QLayout* layout = window.layout()) {
      // Qt measures the inner layouts afresh only when it next lays the
      // window out; after a change of scale they still hold the old sizes.
      for (QLayout* inner : window.findChildren<QLayout*>()) inner->invalidate();
      size = size.expandedTo(layout->minimumSize());
      if (layout->hasHeightForWidth())
        size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    }
    ResizeAboutCentre(window, [&window, size] { window.setFixedSize(size); });
  });
  // Enter presses the button that has the focus, as users of these windows expect.
  for (QPushButton* button : window.findChildren<QPushButton*>()) button->setAutoDefault(true);
  if (placement == Placement::ScreenCentre) CentreOnScreen(window);
}

void ResizeAboutCentre(QWidget& window, const std::function<void()>& resize) {
  const QRect was = window.frameGeometry();
  resize();
  if (!window.isVisible() || window.frameGeometry().size() == was.size()) return;
  QRect frame(QPoint(), window.frameGeometry().size());
  frame.moveCenter(was.center());
  if (const QScreen* screen = window.screen()) frame = KeptInside(frame, screen->availableGeometry());
  window.move(frame.topLeft());
}

void FitLayoutAboutCentre(QWidget& window) {
  TextScale::Follow(window, [&window] {
    // Not when Qt next lays the window out: the move needs the new size.
    ResizeAboutCentre(window, [&window] {
      if (QLayout* layout = window.layout()) layout->activate();
    });
  });
}

void SetKeyboardOrder(std::initializer_list<QWidget*> order) {
  QWidget* previous = nullptr;
  for (QWidget* control : order) {
    if (previous) QWidget::setTabOrder(previous, control);
    previous = control;
  }
}

}  // namespace ui
