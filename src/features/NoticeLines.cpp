#include "features/NoticeLines.h"

#include "lobby/LobbyView.h"

namespace features {

namespace {
constexpr int kNoticeColour = 8;  // grey: set apart from what players say
}

void AddNotice(const QString& text) { lobby::LobbyWindow().AddChatLine(text, kNoticeColour); }

}  // namespace features
