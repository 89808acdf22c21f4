// Typed text never breaks the framing: a character that would go out as a
// framing byte goes as "?", in every message and in the bare user name.
#include "chatview/ChatLogView.h"
#include "ui/ChatLog.h"
#include "core/Ansi.h"
#include "core/Dates.h"
#include "ui/MemoryLobby.h"
#include "net/modClientTCP.h"
#include "support/Wire.h"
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

// In the expected bytes "@" stands for the typed field.
TEST_F(UnsendableText, AFramingCharacterGoesAsAQuestionMarkThroughEveryBuilderAndTheBareName) {
  // The two characters that Windows-1252 turns into framing bytes.
  const char16_t framing[] = {u'\u0000', u'\u00ED'};
  const QByteArray today = Ansi::encode(Dates::TodayText());
  const struct {
    const char* what;
    std::function<void(const QString&)> send;
    QByteArray expected;
  } builders[] = {
      {"say", [](const QString& t) { tcp::SendSay(t); }, one("saymsg", "@")},
      {"global", [](const QString& t) { tcp::SendGlobal(t); }, one("globalmsg", "@")},
      {"broadcast", [](const QString& t) { tcp::SendBroadcast(t); }, one("broadcastmsg", "@")},
      {"emote", [](const QString& t) { tcp::SendEmote(t); }, one("emotemsg", "@")},
      {"admin", [](const QString& t) { tcp::SendAdminMsg(t); }, one("adminmsg", "@")},
      {"motd", [](const QString& t) { tcp::SendSetMotd(t); }, one("SETMOTD", "@")},
      {"kick", [](const QString& t) { tcp::SendKick(t); }, one("KICKPLAYER", "@")},
      {"ban", [](const QString& t) { tcp::SendBan(t); }, one("BANPLAYER", "@")},
      {"player message", [](const QString& t) { tcp::SendPlayerMsg(t, t); }, Wire::Message({"playermsg", "@", "@"})},
      {"set access", [](const QString& t) { tcp::SendSetAccess(t, 3); }, Wire::Message({"SETACCESS", "@", "3"})},
      {"delete account", [](const QString& t) { tcp::SendDeleteAccount(t, t); },
       Wire::Message({"delimaccounted", "@", "@"})},
      {"login", [](const QString& t) { tcp::SendLogin(t, t); }, Wire::Login("@", "@")},
      {"new account", [](const QString& t) { tcp::SendNewAccount(t, t, t, t, t, t, t, u"0"_s); },
       Wire::Message({"newfaccountied", "@", "@", "@", "@", "@", "@", "0", today, "@"})},
      {"typed chat line", [this](const QString& t) { type(t); }, one("saymsg", "@")},
      {"typed /info", [this](const QString& t) { type(u"/info "_s + t); }, one("playerinforequest", " @")},
      {"typed command", [this](const QString& t) { type(u"/zz"_s + t); }, one("checkcommands", "/zz@")},
      {"profile of the selected player",
       [this](const QString& t) {
         lobby().lstPlayers->clear();
         lobby().lstPlayers->addItem(t);
         lobby().lstPlayers->setCurrentRow(0);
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
    for (const auto& builder : builders) {
      SCOPED_TRACE(std::string(builder.what) + ", U+" + QString::number(c, 16).toStdString());
      builder.send(text);
      EXPECT_EQ(takeSent(), QByteArray(builder.expected).replace('@', "a?b"));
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
