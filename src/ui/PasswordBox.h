#pragma once

class QCheckBox;
class QLineEdit;
class QWidget;

namespace ui {

// A password box that is masked unless its "Show" box is ticked, and that
// forgets what was typed each time its window is shown again, so a password
// never lingers on screen between two uses of the window.
// Returns the check box, a child of `parent`, named `name`.
QCheckBox* MaskedWithShowBox(QLineEdit& password, QWidget& parent, const char* name);

}  // namespace ui
