/*
 * Two keyboard helpers for small windows: a shortcut that clicks the close button, and an event
 * filter that hands the focus back to the lobby. Both objects are children of the window they
 * serve and go with it.
 */
#include "ui/KeyboardWays.h"

#include "platform/Installed.h"
#include "ui/Windows.h"
#include "ui/frmMain.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QShortcut>

namespace ui {

namespace {

class FocusBack final : public QObject {
 public:
  explicit FocusBack(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

  bool eventFilter(QObject*, QEvent* event) override {
    // A window can hide while no Windows registry is installed, so that is asked before
    // installed() is used.
    if (event->type() != QEvent::Hide || !Installed<Windows>::exists()) return false;
    frmMain* lobby = Windows::installed().find<frmMain>();
    if (!lobby || !lobby->isVisible()) return false;
    lobby->activateWindow();
    lobby->txtMsg->setFocus(Qt::OtherFocusReason);
    return false;
  }
};

}  // namespace

void CloseOnEscape(QWidget& window, QAbstractButton& close) {
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
  escape->setContext(Qt::WindowShortcut);
  // A disabled button ignores click(), so Escape then does nothing either.
  QObject::connect(escape, &QShortcut::activated, &close, &QAbstractButton::click);
}

void ReturnFocusToChatInput(QWidget& window) { new FocusBack(window); }

}  // namespace ui
