// Typed text never breaks the framing: a character that would go out as a
// framing byte goes as "?", in every message and in the bare user name.
#include "chatview/ChatLogView.h"
#include "data/modTypes.h"
#include "net/modClientTCP.h"
#include "support/ClientMessageTable.h"
#include "support/Wire.h"
#include "ui/ChatLog.h"
#include "ui/MemoryLobby.h"
#include "ui/PlayerListModel.h"
#include "ui/frmLogin.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
namespace tcp = modClientTCP;

namespace {

class UnsendableText : public MemoryLobbyTest {
 protected:
  void type(const QString& line) {
    lobby().txtMsg->setText(line);
    lobby().cmdSend->click();
  }
  qsizetype notices() {
    return modText::ChatText(*lobby().txtChat).count(u"A character you typed cannot be sent to the server"_s);
  }
};

QByteArray one(const char* keyword, const QByteArray& field) { return Wire::Message({keyword, field}); }

// Every message the client sends, through its builder and through the chat
// line that sends it, and the ways of the windows that send typed text.
// In the expected bytes "@" stands for the typed field.
TEST_F(UnsendableText, AFramingCharacterGoesAsAQuestionMarkThroughEveryBuilderAndTheBareName) {
  // The two characters that Windows-1252 turns into framing bytes.
  const char16_t framing[] = {u'\u0000', u'\u00ED'};
  const struct {
    const char* what;
    std::function<void(const QString&)> send;
    QByteArray expected;
  } windowWays[] = {
      {"profile of the selected player",
       [this](const QString& t) {
         lobby().players->Replace({t});
         lobby().lstPlayers->setCurrentIndex(lobby().players->index(0));
         lobby().MenuProfile->trigger();
       },
       one("PLAYERSTATSPACKET", "@")},
      {"bare name and login",
       [this](const QString& t) {
         windows().frmLogin().txtName->setText(t);
         windows().frmLogin().txtPass->setText(u"pw"_s);
         tcp::AccountAction(tcp::kLogin);
       },
       "@" + Wire::Login("@", "pw") + Wire::kOnlineList},
  };
  for (const char16_t c : framing) {
    const QString text = u"a"_s + QChar(c) + u"b"_s;
    const std::string character = ", U+" + QString::number(c, 16).toStdString();
    for (const ClientMessage& message : ClientMessages()) {
      SCOPED_TRACE(message.what + character);
      message.send(text);
      EXPECT_EQ(takeSent(), message.wireFor("a?b"));
      if (message.typed.isEmpty()) continue;
      SCOPED_TRACE("typed " + message.typedFor(text).toStdString());
      modTypes::state().LocalPlayer.Access = message.access;
      type(message.typedFor(text));
      EXPECT_EQ(takeSent(), message.wireFor("a?b"));
    }
    modTypes::state().LocalPlayer.Access = 0;
    for (const auto& way : windowWays) {
      SCOPED_TRACE(way.what + character);
      way.send(text);
      EXPECT_EQ(takeSent(), QByteArray(way.expected).replace('@', "a?b"));
    }
  }
}

// Once per run, for framing characters and for characters the code page
// lacks alike; plain text says nothing.
TEST_F(UnsendableText, TheLogSaysOnceThatACharacterCouldNotBeSent) {
  tcp::SendSay(u"caf\u00e9 \u20ac"_s);
  EXPECT_EQ(notices(), 0);
  tcp::SendSay(u"smile \U0001F600"_s);
  EXPECT_EQ(takeSent(), one("saymsg", "caf\xE9 \x80") + one("saymsg", "smile ?"));
  EXPECT_EQ(notices(), 1);
  tcp::SendSay(u"s\u00ED"_s);
  tcp::SendSay(u"\u4E2D"_s);
  EXPECT_EQ(notices(), 1);
}

}  // namespace
