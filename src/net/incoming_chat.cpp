#include "app/Program.h"
#include "chat/modText.h"
#include "core/Numbers.h"
#include "data/ModINI.h"
#include "net/incoming_handlers.h"
#include "ui/Windows.h"
#include "ui/frmMain.h"

#include <QPlainTextEdit>

namespace modClientTCP::incoming {
namespace {

QPlainTextEdit& chatLog() { return *Program::instance().windows().frmMain().txtChat; }

// Outside the palette: the log's own text colour.
constexpr int kDefaultColour = -1;

const QString kMotdFrame = QStringLiteral("////////MOTD////////");

}  // namespace

// Whatever the log held is gone.
void News(const Fields& fields) {
  const QString news = fields[1];
  chatLog().setPlainText(kMotdFrame + u"\r\n" + news + u"\r\n" + kMotdFrame);
  ModINI::WriteINI(QStringLiteral("DATA"), QStringLiteral("News"), news, ProgramFile(QStringLiteral("News.ini")));
}

// No space between the name and "is": the server's names come as they are.
void PlayerAway(const Fields& fields) {
  modText::AddChatLine(chatLog(), fields[1] + u"is away(" + fields[2] + u")", kDefaultColour);
}

// A colour index that is not a number still shows the line, in the log's own colour.
void ChatMessage(const Fields& fields) {
  const int colour = Numbers::StrictInt16(fields[2]).value_or(kDefaultColour);
  modText::AddChatLine(chatLog(), fields[1], colour);
}

}  // namespace modClientTCP::incoming
