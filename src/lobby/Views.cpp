/*
 * Gives the lobby's logic its windows, forms and events through whichever implementations are
 * installed, so callers depend on the interfaces alone.
 */
#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "lobby/RequestForms.h"
#include "lobby/RoomsView.h"
#include "lobby/WindowsView.h"
#include "platform/Installed.h"

namespace lobby {

LobbyView& LobbyWindow() { return Installed<LobbyView>::Get(); }
WindowsView& Windows() { return Installed<WindowsView>::Get(); }
RequestForms& Forms() { return Installed<RequestForms>::Get(); }
LobbyEvents& Events() { return Installed<LobbyEvents>::Get(); }
// Null when none is installed, so callers must check.
RoomsView* RoomTabs() { return Installed<RoomsView>::Exists() ? &Installed<RoomsView>::Get() : nullptr; }

}  // namespace lobby
