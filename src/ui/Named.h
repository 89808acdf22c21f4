#pragma once

#include <QString>

namespace ui {

// Gives a new control its name, as the window's handlers and tests know it.
template <class W>
W* Named(W* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

}  // namespace ui
