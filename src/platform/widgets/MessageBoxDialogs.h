#pragma once

#include "platform/Dialogs.h"

// QMessageBox, always plain text: what the server sends is never markup.
class MessageBoxDialogs final : public Dialogs {
 protected:
  int show(const QString& text, Buttons buttons, const QString& title) override;
};
