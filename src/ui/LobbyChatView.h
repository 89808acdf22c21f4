#pragma once

namespace chatview {
class ChatFindBar;
class ChatLogView;
}  // namespace chatview

namespace ui {

class frmMain;

// Gives the lobby's chat log and input box their helpers: the find bar
// (Ctrl+F), clickable web addresses, the input box's keys, and the number of
// lines the log keeps. Returns the find bar, which the layout docks under the log.
chatview::ChatFindBar& AttachChatView(frmMain& lobby);
// What every chat log of the lobby has, a room's too: its find bar (which it
// returns), clickable addresses and the number of lines it keeps.
chatview::ChatFindBar& AttachLogHelpers(frmMain& lobby, chatview::ChatLogView& log);

}  // namespace ui
