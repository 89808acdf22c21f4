#pragma once

#include <QString>

namespace ui {

class frmMain;

// Whether a chat line names the player: the name as a whole word, in any case.
bool NamesPlayer(const QString& line, const QString& name);

// The name the local player logged in with: its record once the login
// filled it, else the name the login window sent.
QString LocalPlayerName();

// With the Notify preference, a private message, or a chat line naming the
// player, draws the user's eye to the lobby while it is not the active
// window.
void NotifyWhenAddressed(frmMain& lobby);

}  // namespace ui
