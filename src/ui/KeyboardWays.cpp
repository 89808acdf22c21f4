/*
 * Lets Escape click a window's button, through a shortcut the window owns; a disabled button
 * ignores it.
 */
#include "ui/KeyboardWays.h"

#include <QAbstractButton>
#include <QShortcut>

namespace ui {

void CloseOnEscape(QWidget& window, QAbstractButton& close) {
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
  escape->setContext(Qt::WindowShortcut);
  QObject::connect(escape, &QShortcut::activated, &close, &QAbstractButton::click);
}

}  // namespace ui
