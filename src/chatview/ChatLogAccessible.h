#pragma once

#include <QString>

namespace chatview {

class ChatLogView;

// Lets assistive technology read the chat log as a read-only text (its
// characters, caret and selection). Once per program; later calls do nothing.
void InstallChatLogAccessible();

// What the log tells assistive technology of its changes, as a text box
// does. Nothing is worked out while no assistive technology listens.
bool AssistiveTechnologyListens();
// The text from `from` to the end is new.
void TellAdded(ChatLogView& log, qint64 from);
// `text` left from the start of the log.
void TellRemoved(ChatLogView& log, const QString& text);
// The whole text was `before` and is now what the log holds.
void TellReplaced(ChatLogView& log, const QString& before);
// The caret moved, the selection changed, or both.
void TellCaret(ChatLogView& log, bool selectionChanged, bool caretMoved);

}  // namespace chatview
