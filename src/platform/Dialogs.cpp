/*
 * Swaps an empty title for the application title before showing the box.
 */
#include "platform/Dialogs.h"

int Dialogs::MsgBox(const QString& text, Buttons buttons, const QString& title) {
  return show(text, buttons, title.isEmpty() ? applicationTitle_ : title);
}
