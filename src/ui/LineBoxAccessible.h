#pragma once

#include <QString>

#include <memory>

class QAccessibleEvent;
class QLineEdit;

namespace ui {

// What assistive technology sees of every line box of the program: what
// Qt shows it, except that a masked box (a password box whose "Show" is
// not ticked) tells neither its text nor what is typed into it. Once per
// program, after the application exists; later calls do nothing.
void InstallLineBoxAccessible();

// True while the box shows something else than its text.
bool Masked(const QLineEdit& box);

// What may be told of an accessibility event: the event itself (`keep`),
// nothing (`drop`), or `instead`: the same change of a masked box with
// every character its mask character.
struct ToldEvent {
  bool keep = true;
  std::unique_ptr<QAccessibleEvent> instead;
  bool Drop() const { return !keep && !instead; }
};
ToldEvent EventToTell(QAccessibleEvent& event);

}  // namespace ui
