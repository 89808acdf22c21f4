#include "features/NoticeLines.h"

#include "lobby/LobbyView.h"

namespace features {

void AddNotice(const QString& text) { lobby::LobbyWindow().AddChatLine(text, lobby::kNoticeColour); }

}  // namespace features
