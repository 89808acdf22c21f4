#include "ui/ControlNames.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace ui {

namespace {

// Qt tells a window made of a plain widget as a mere pane ("filler"); a
// screen reader then never says that a window opened. Ours are windows.
QAccessibleInterface* windowFactory(const QString& className, QObject* object) {
  if (!className.startsWith(u"ui::") || !object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (!widget->isWindow() || widget->inherits("QMainWindow") || widget->inherits("QDialog")) return nullptr;
  return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

void NameControls(QWidget& window, std::span<const ControlName> table) {
  static const bool windows = (QAccessible::installFactory(&windowFactory), true);
  Q_UNUSED(windows);
  for (const ControlName& row : table) {
    QWidget* control = row.control ? window.findChild<QWidget*>(QString::fromUtf16(row.control)) : &window;
    if (!control) continue;
    if (*row.name) control->setAccessibleName(QString::fromUtf16(row.name));
    if (*row.description) control->setAccessibleDescription(QString::fromUtf16(row.description));
  }
}

}  // namespace ui
