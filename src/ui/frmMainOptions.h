#pragma once

#include "ui/frmMain.h"

#include <QCheckBox>
#include <QLineEdit>

#include <span>

namespace ui::options {

// One option control of the "Options" tab and the setting it shows. The rows
// stand in the order Apply writes them; the load step reads the check boxes,
// then the text boxes, in the same order. chkPrompt shows the per-user
// setting of its section and key; every other row a key of config.ini.
struct OptionControl {
  QCheckBox* frmMain::*check;
  QLineEdit* frmMain::*text;
  const char16_t* name;
  const char16_t* caption;  // a check box's caption, or the label beside a text box
  int left;                 // twips within Frame2
  int top;
  const char16_t* section;
  const char16_t* key;
};

std::span<const OptionControl> OptionControls();

}  // namespace ui::options
