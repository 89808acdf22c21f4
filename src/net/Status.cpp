/*
 * Passes progress text from the network code to the lobby's windows.
 */
#include "lobby/WindowsView.h"
#include "net/modClientTCP.h"

namespace modClientTCP {

void SetStatus(const QString& text) { lobby::Windows().SetStatusText(text); }

}  // namespace modClientTCP
