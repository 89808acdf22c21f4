#pragma once

#include <QColor>
#include <QString>
#include <QTime>

#include <optional>

namespace chatview {
class ChatLogView;
}

// The chat log: coloured lines appended at the end, cleared, saved.
// Positions in the log count each line break as one character.
namespace modText {

// The palette colour of a chat line's index (lobby::kChatPalette); nothing outside 0 to 15.
std::optional<QColor> PaletteColour(int index);

// Appends a line break and the text in the palette colour of the index (the
// log's default text colour outside 0 to 15), in a lighter shade where the
// colour is too dark to read on the log's ground (chatview::ReadableOn); the
// text already there keeps its colours. Control characters in the text (line
// breaks among them) show as spaces, so one line stays one line. With the
// ShowTimes preference the text follows the time of day as "HH:MM "; web
// addresses in it become links. When the event loop next runs, the caret stands one character
// before the end, and the view has followed the new lines if it was at the
// bottom, or stayed where it was if the user had scrolled up to read.
void AddChatLine(chatview::ChatLogView& box, const QString& text, int colourIndex);
// The same for a line said earlier, which starts with its own time (when
// valid) whatever the ShowTimes preference.
void AddEarlierChatLine(chatview::ChatLogView& box, const QString& text, int colourIndex, QTime said);

// The whole log as plain text, line breaks as CR LF.
QString ChatText(const chatview::ChatLogView& box);

}  // namespace modText
