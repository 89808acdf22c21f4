#pragma once

namespace chatview {
class ChatFindBar;
}

namespace ui {

class frmMain;

// Gives the lobby's chat log and input box their helpers: the find bar
// (Ctrl+F), clickable web addresses, the input box's keys, and the number of
// lines the log keeps. Returns the find bar, which the layout docks under the log.
chatview::ChatFindBar& AttachChatView(frmMain& lobby);

}  // namespace ui
