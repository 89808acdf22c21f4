#include "core/Numbers.h"
#include "data/ModINI.h"
#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "net/incoming_handlers.h"
#include "net/modClientTCP.h"
#include "platform/Platform.h"

#include <QRegularExpression>

#include <utility>

namespace modClientTCP::incoming {
namespace {

// Outside the palette: the log's own text colour.
constexpr int kDefaultColour = -1;

const QString kMotdFrame = QStringLiteral("////////MOTD////////");

}  // namespace

// After the user's own login whatever the log held is gone, but for the
// lines that say what was not sent, which follow the message. After a login
// by the Reconnect feature the conversation stays and the message joins it,
// framed as one block.
void News(const protocol::server::News& message) {
  const QString& news = message.text;
  lobby::LobbyView& log = lobby::LobbyWindow();
  QList<State::UnsentLine>& unsent = modClientTCP::state().UnsentLines;
  if (modClientTCP::state().LoginByReconnect) {
    log.AddChatLine(kMotdFrame, kDefaultColour);
    for (const QString& line : news.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
      log.AddChatLine(line, kDefaultColour);
    log.AddChatLine(kMotdFrame, kDefaultColour);
  } else {
    log.ReplaceChatText(kMotdFrame + u"\r\n" + news + u"\r\n" + kMotdFrame);
    emit lobby::Events().ChatReplaced();
    for (const State::UnsentLine& line : std::as_const(unsent)) log.AddChatLine(line.text, line.colourIndex);
  }
  unsent.clear();
  ModINI::WriteINI(QStringLiteral("DATA"), QStringLiteral("News"), news, ProgramFile(QStringLiteral("News.ini")));
}

// No space between the name and "is": the server's names come as they are.
void PlayerAway(const protocol::Message& fields) {
  lobby::LobbyWindow().AddChatLine(fields[1] + u"is away(" + fields[2] + u")", kDefaultColour);
  emit lobby::Events().AwayNotice(fields[1], fields[2]);
}

// A colour index that is not a number still shows the line, in the log's own colour.
void ChatMessage(const protocol::server::ChatLine& chat) {
  const int colour = chat.colour.value_or(kDefaultColour);
  lobby::LobbyWindow().AddChatLine(chat.line, colour);
  emit lobby::Events().ChatLineReceived(chat.chat, chat.line, colour);
}

}  // namespace modClientTCP::incoming
