#pragma once

// The chat log's file: the log itself is the lobby window's (ui/ChatLog.h).
namespace modText {

// Writes the log's plain text and one CR LF to VintrelChat.txt in the program
// folder, then says where, or why it could not.
void SaveChat();

// From now on, the first time in the run that typed text loses a character
// on its way to the server, the log says so.
void WatchUnsendableText();

}  // namespace modText
