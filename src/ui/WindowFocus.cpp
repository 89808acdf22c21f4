#include "ui/WindowFocus.h"

#include "ui/Windows.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {

constexpr char kOpenerProperty[] = "vintrelFocusOpener";

bool TakesFocus(const QWidget& window) {
  const Qt::WindowType type = window.windowType();
  return window.isWindow() && type != Qt::Popup && type != Qt::ToolTip &&
         !window.testAttribute(Qt::WA_ShowWithoutActivating);
}

void Activate(QWidget& window) {
  window.raise();
  window.activateWindow();
}

}  // namespace

WindowFocus::WindowFocus(Windows& windows) : windows_(windows) { qApp->installEventFilter(this); }

WindowFocus::~WindowFocus() { qApp->removeEventFilter(this); }

bool WindowFocus::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
  if (!watched->isWidgetType()) return false;
  auto& window = *static_cast<QWidget*>(watched);
  if (!TakesFocus(window)) return false;

  if (event->type() == QEvent::Show) {
    QWidget* opener = QApplication::activeWindow();
    window.setProperty(kOpenerProperty, QVariant::fromValue(QPointer<QWidget>(opener != &window ? opener : nullptr)));
    // Once the show is done: a window still being put together would take
    // the focus and then lose it to its own next step.
    QTimer::singleShot(0, &window, [&window] {
      if (window.isVisible()) Activate(window);
    });
    return false;
  }

  const bool hadFocus = QApplication::activeWindow() == &window || QApplication::activeWindow() == nullptr;
  if (!hadFocus) return false;
  frmMain* lobby = windows_.find<frmMain>();
  const bool lobbyShown = lobby && lobby->isVisible() && lobby != &window;
  QWidget* opener = window.property(kOpenerProperty).value<QPointer<QWidget>>();
  if (opener && opener->isVisible() && opener != lobby) {
    Activate(*opener);
  } else if (lobbyShown) {
    Activate(*lobby);
    lobby->txtMsg->setFocus(Qt::OtherFocusReason);
  }
  return false;
}

}  // namespace ui
