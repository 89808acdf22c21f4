#pragma once

#include <QApplication>
#include <QList>
#include <QWidget>

// Every open top-level window of one kind, such as the profile windows.
template <class W>
QList<W*> OpenWindows() {
  QList<W*> found;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<W*>(widget); window && window->isVisible()) found << window;
  }
  return found;
}
