#pragma once

#include <span>

class QWidget;

namespace ui {

// What assistive technology (a screen reader) says for one control: a short
// name where its caption or label does not say it, and a description where
// one helps. Each window keeps its table in a file of its own beside its
// layout (frmLoginNames.cpp, ...).
struct ControlName {
  const char16_t* control;  // its object name; nullptr for the window itself
  const char16_t* name;     // empty: the caption says it
  const char16_t* description = u"";
};

// Names the controls of `window` as its table says. A control the table
// names but the window lacks is left out.
void NameControls(QWidget& window, std::span<const ControlName> table);

std::span<const ControlName> frmLoginNames();
std::span<const ControlName> frmAccountNames();
std::span<const ControlName> frmDeleteAccountNames();
std::span<const ControlName> frmMainNames();
std::span<const ControlName> frmProfileNames();
std::span<const ControlName> frmGamesListNames();
std::span<const ControlName> frmAboutNames();
std::span<const ControlName> frmSendGetDataNames();
std::span<const ControlName> frmPreferencesNames();
std::span<const ControlName> frmStartNames();

}  // namespace ui
