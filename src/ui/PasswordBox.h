#pragma once

class QCheckBox;
class QLineEdit;
class QWidget;

namespace ui {

// Masks the box with the one character every password box of the program
// shows, the login window's "*".
void MaskPassword(QLineEdit& password);

// A password box that is masked unless its "Show" box is ticked, and masked
// again each time its window is shown again; what was typed stays, so a
// request can be tried again. Returns the check box, a child of `parent`,
// named `name`.
QCheckBox* MaskedWithShowBox(QLineEdit& password, QWidget& parent, const char* name);

}  // namespace ui
