#include "core/Numbers.h"
#include "data/ModINI.h"
#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "net/IncomingHandlers.h"
#include "net/modClientTCP.h"
#include "platform/Platform.h"

#include <QRegularExpression>

#include <utility>

namespace modClientTCP::incoming {
namespace {

const QString kMotdFrame = QStringLiteral("////////MOTD////////");

}  // namespace

// Whatever the log held is gone, but for the lines that say what was not
// sent, which follow the message. After a login the program made by itself
// the conversation stays and the login's own message joins it, framed as one
// block; its welcome may follow.
void News(const protocol::server::News& message) {
  const QString& news = message.text;
  lobby::LobbyView& log = lobby::LobbyWindow();
  QList<State::UnsentLine>& unsent = modClientTCP::state().UnsentLines;
  std::optional<State::LoginAnswer>& login = modClientTCP::state().LoginUnderWay;
  if (login && !login->motdHandled && lobby::ByProgram(login->origin)) {
    login->motdHandled = true;
    log.AddChatLine(kMotdFrame, lobby::kLogColour);
    for (const QString& line : news.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
      log.AddChatLine(line, lobby::kLogColour);
    log.AddChatLine(kMotdFrame, lobby::kLogColour);
  } else {
    login.reset();
    log.ReplaceChatText(kMotdFrame + u"\r\n" + news + u"\r\n" + kMotdFrame);
    emit lobby::Events().ChatReplaced();
    for (const State::UnsentLine& line : std::as_const(unsent)) log.AddChatLine(line.text, line.colourIndex);
  }
  unsent.clear();
  ModINI::WriteINI(QStringLiteral("DATA"), QStringLiteral("News"), news, ProgramFile(QStringLiteral("News.ini")));
}

// No space between the name and "is": the server's names come as they are.
void PlayerAway(const protocol::server::PlayerAway& away) {
  lobby::LobbyWindow().AddChatLine(away.name + u"is away(" + away.reason + u")", lobby::kLogColour);
  emit lobby::Events().AwayNotice(away.name, away.reason);
}

// A colour index that is not a number still shows the line, in the log's own colour.
// Once the conversation goes on, no welcome is part of a login's answer.
void ChatMessage(const protocol::server::ChatLine& chat) {
  std::optional<State::LoginAnswer>& login = state().LoginUnderWay;
  if (login && login->motdHandled) login.reset();
  const int colour = chat.colour.value_or(lobby::kLogColour);
  lobby::LobbyWindow().AddChatLine(chat.line, colour);
  emit lobby::Events().ChatLineReceived(chat.chat, chat.line, colour);
  if (chat.historyId) emit lobby::Events().KeptLineSeen(QString(), *chat.historyId);
}

}  // namespace modClientTCP::incoming
