/*
 * Pairs object names of lobby controls with readable names and, for some, a usage hint, handed out
 * as one read-only table.
 */
#include "ui/ControlNames.h"

namespace ui {

namespace {
// The key hints describe what LobbyKeys does, and keys such as lstPlayers repeat the object names
// set in BuildLayout; change both together.
constexpr ControlName kNames[] = {
    {u"SSTab1", u"Lobby tabs"},
    {u"lstRooms", u"Rooms"},
    {u"lstFriends", u"Friends", u"Enter asks for the selected friend's profile"},
    {u"WebBrowser1", u"Vintrel Home"},
    {u"cmdApply", u"", u"Saves the options"},
    {u"lstPlayers", u"Players", u"Enter asks for the selected player's profile; the menu key opens the player menu"},
    {u"txtChat", u"Chat log", u"The menu key opens the chat menu"},
    {u"txtMsg", u"Chat input"},
    {u"cmdSend", u"", u"Sends the line in the chat input"},
    {u"txtFind", u"Find in chat"},
    {u"cmdPrevious", u"Previous match"},
    {u"cmdNext", u"Next match"},
    {u"cmdCloseFind", u"Close find"},
};
}  // namespace

// The span views a static array, so it stays valid after the return.
std::span<const ControlName> frmMainNames() { return kNames; }

}  // namespace ui
