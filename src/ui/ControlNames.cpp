#include "ui/ControlNames.h"

#include <QWidget>

namespace ui {

void NameControls(QWidget& window, std::span<const ControlName> table) {
  for (const ControlName& row : table) {
    QWidget* control = row.control ? window.findChild<QWidget*>(QString::fromUtf16(row.control)) : &window;
    if (!control) continue;
    if (*row.name) control->setAccessibleName(QString::fromUtf16(row.name));
    if (*row.description) control->setAccessibleDescription(QString::fromUtf16(row.description));
  }
}

}  // namespace ui
