#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "lobby/RequestForms.h"
#include "lobby/RoomsView.h"
#include "lobby/WindowsView.h"
#include "platform/Installed.h"

namespace lobby {

LobbyView& LobbyWindow() { return Installed<LobbyView>::get(); }
WindowsView& Windows() { return Installed<WindowsView>::get(); }
RequestForms& Forms() { return Installed<RequestForms>::get(); }
LobbyEvents& Events() { return Installed<LobbyEvents>::get(); }
RoomsView* RoomTabs() { return Installed<RoomsView>::exists() ? &Installed<RoomsView>::get() : nullptr; }

}  // namespace lobby
