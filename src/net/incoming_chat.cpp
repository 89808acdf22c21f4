#include "core/Numbers.h"
#include "data/ModINI.h"
#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "net/incoming_handlers.h"
#include "platform/Platform.h"

namespace modClientTCP::incoming {
namespace {

// Outside the palette: the log's own text colour.
constexpr int kDefaultColour = -1;

const QString kMotdFrame = QStringLiteral("////////MOTD////////");

}  // namespace

// Whatever the log held is gone.
void News(const protocol::Message& fields) {
  const QString news = fields[1];
  lobby::LobbyWindow().ReplaceChatText(kMotdFrame + u"\r\n" + news + u"\r\n" + kMotdFrame);
  emit lobby::Events().ChatReplaced();
  ModINI::WriteINI(QStringLiteral("DATA"), QStringLiteral("News"), news, ProgramFile(QStringLiteral("News.ini")));
}

// No space between the name and "is": the server's names come as they are.
void PlayerAway(const protocol::Message& fields) {
  lobby::LobbyWindow().AddChatLine(fields[1] + u"is away(" + fields[2] + u")", kDefaultColour);
  emit lobby::Events().AwayNotice(fields[1], fields[2]);
}

// A colour index that is not a number still shows the line, in the log's own colour.
void ChatMessage(const protocol::Message& fields) {
  const int colour = Numbers::StrictInt16(fields[2]).value_or(kDefaultColour);
  lobby::LobbyWindow().AddChatLine(fields[1], colour);
  emit lobby::Events().ChatLineReceived(fields.chat().value_or(lobby::ChatKind::Say), fields[1], colour);
}

}  // namespace modClientTCP::incoming
