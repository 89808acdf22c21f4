#pragma once

#include <QStringList>
#include <QWidget>

// The names of the controls that Tab visits, starting at `first`.
inline QStringList KeyboardOrder(QWidget* first) {
  QStringList order;
  QWidget* control = first;
  do {
    if ((control->focusPolicy() & Qt::TabFocus) && control->focusProxy() == nullptr) order << control->objectName();
    control = control->nextInFocusChain();
  } while (control != first);
  return order;
}
