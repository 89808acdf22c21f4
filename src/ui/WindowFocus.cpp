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

bool takesFocus(const QWidget& window) {
  const Qt::WindowType type = window.windowType();
  return window.isWindow() && type != Qt::Popup && type != Qt::ToolTip &&
         !window.testAttribute(Qt::WA_ShowWithoutActivating);
}

void activate(QWidget& window) {
  window.raise();
  window.activateWindow();
}

QWidget* openerOf(const QWidget& window) { return window.property(kOpenerProperty).value<QPointer<QWidget>>(); }

// The nearest window up the chain of openers still on screen: a box opened
// from a window that has closed meanwhile gives the focus to what opened
// that one (an account window's answer to the login window behind it).
QWidget* shownOpener(const QWidget& window) {
  QWidget* opener = openerOf(window);
  for (int depth = 0; opener && depth < 8; ++depth) {
    if (opener->isVisible()) return opener;
    opener = openerOf(*opener);
  }
  return nullptr;
}

// Any other window still on screen, so that closing the last one opened
// never leaves the program without the focus.
QWidget* anyShownWindow(const QWidget& closing) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window != &closing && window->isVisible() && takesFocus(*window)) return window;
  }
  return nullptr;
}

}  // namespace

WindowFocus::WindowFocus(Windows& windows) : windows_(windows) { qApp->installEventFilter(this); }

WindowFocus::~WindowFocus() { qApp->removeEventFilter(this); }

bool WindowFocus::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
  if (!watched->isWidgetType()) return false;
  auto& window = *static_cast<QWidget*>(watched);
  if (!takesFocus(window)) return false;

  if (event->type() == QEvent::Show) {
    QWidget* opener = QApplication::activeWindow();
    window.setProperty(kOpenerProperty, QVariant::fromValue(QPointer<QWidget>(opener != &window ? opener : nullptr)));
    // Once the show is done: a window still being put together would take
    // the focus and then lose it to its own next step.
    QTimer::singleShot(0, &window, [&window] {
      if (window.isVisible()) activate(window);
    });
    return false;
  }

  const bool hadFocus = QApplication::activeWindow() == &window || QApplication::activeWindow() == nullptr;
  if (!hadFocus) return false;
  frmMain* lobby = windows_.Find<frmMain>();
  const bool lobbyShown = lobby && lobby->isVisible() && lobby != &window;
  QWidget* opener = shownOpener(window);
  if (opener && opener != lobby) {
    activate(*opener);
  } else if (lobbyShown) {
    activate(*lobby);
    lobby->txtMsg->setFocus(Qt::OtherFocusReason);
  } else if (QWidget* other = anyShownWindow(window)) {
    activate(*other);
  }
  return false;
}

}  // namespace ui
