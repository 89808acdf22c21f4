#include "chat/modGameLogic.h"
#include "data/modTypes.h"
#include "support/ClientMessageTable.h"
#include "support/RecordedLobby.h"

using namespace Qt::StringLiterals;

namespace {

const QString kUsage = u"Usage: !playername msghere"_s;

class ChatLine : public RecordedLobbyTest {
 protected:
  // Types the line at the access level and has it interpreted, as Send does.
  void send(const QString& line, std::uint8_t access) {
    modTypes::state().LocalPlayer.Access = access;
    views().typedLine = line;
    modGameLogic::ProcessChatLine(modGameLogic::kEnterKey);
  }
};

// Each message that a chat line sends, typed at the lowest level that may:
// the box is emptied and no hint shown.
TEST_F(ChatLine, EachMessagesOwnLineSendsIt) {
  for (const ClientMessage& message : ClientMessages()) {
    if (message.typed.isEmpty()) continue;
    const QString line = message.typedFor(u"bob"_s);
    SCOPED_TRACE(line.toStdString() + " at level " + std::to_string(message.access));
    const QString chatBefore = views().chatText;
    send(line, message.access);
    EXPECT_EQ(takeSent(), message.wireFor("bob"));
    EXPECT_TRUE(views().typedLine.isEmpty());
    EXPECT_EQ(views().chatText, chatBefore);
  }
}

// Every other line: the level each needs, case, spacing, and what falls
// through to the server. Every line empties the box; at most one message goes
// out, or the hint.
TEST_F(ChatLine, EveryLineBecomesItsMessageOrNothing) {
  const struct {
    QString line;
    std::uint8_t access;
    QByteArray sent;  // empty: nothing
    bool hint = false;
  } cases[] = {
      {u"'   "_s, 0, {}},
      {u"'"_s, 0, {}},
      {u"- "_s, 0, {}},
      {u"!bob see you"_s, 0, "playermsg\0bob\0see you\0\xED"_ba},
      {u"!bob  two spaces "_s, 0, "playermsg\0bob\0 two spaces \0\xED"_ba},
      {u"!bob"_s, 0, {}, true},
      {u"!bob "_s, 0, {}, true},
      {u"!"_s, 0, {}, true},
      {u"! hi"_s, 0, "playermsg\0\0hi\0\xED"_ba},
      {u"/INFO bob"_s, 0, "playerinforequest\0 bob\0\xED"_ba},
      {u"/info"_s, 0, "playerinforequest\0\0\xED"_ba},
      {u"/whois"_s, 0, "WHOSONLINE\0\xED"_ba},
      // Staff commands below their level fall through.
      {u"/kick bob"_s, 0, "checkcommands\0/kick bob\0\xED"_ba},
      {u"=hi"_s, 0, "saymsg\0=hi\0\xED"_ba},
      {u"\"hi"_s, 0, "saymsg\0\"hi\0\xED"_ba},
      {u"/motd Hello"_s, 1, "checkcommands\0/motd Hello\0\xED"_ba},
      {u"/ban bob"_s, 1, "checkcommands\0/ban bob\0\xED"_ba},
      {u"/setaccess 3 bob"_s, 3, "checkcommands\0/setaccess 3 bob\0\xED"_ba},
      {u"/destroybanlist"_s, 3, "checkcommands\0/destroybanlist\0\xED"_ba},
      // Level 1 and up.
      {u"/KICK bob"_s, 1, "KICKPLAYER\0bob\0\xED"_ba},
      {u"/kick"_s, 1, {}},
      {u"/kick "_s, 1, {}},
      {u"/kickbob"_s, 1, "KICKPLAYER\0ob\0\xED"_ba},  // one character after the word is skipped
      {u"\"hi all"_s, 1, "globalmsg\0hi all\0\xED"_ba},
      {u"= "_s, 1, {}},
      // Level 2 and up; /motd and /banlist only in lower case.
      {u"/MOTD Hello"_s, 2, "checkcommands\0/MOTD Hello\0\xED"_ba},
      {u"/motd  "_s, 2, {}},
      {u"/motd"_s, 2, {}},
      {u"/BANLIST"_s, 2, "BANPLAYER\0IST\0\xED"_ba},
      {u"/ban"_s, 2, {}},
      {u"/ban "_s, 2, {}},
      // Level 4 and up: the level is character 12, the name from character 14.
      {u"/SetAccess 9 Ann Lee"_s, 4,
       "SETACCESS\0Ann Lee\0"
       "9\0\xED"_ba},
      {u"/setaccess x bob"_s, 4,
       "SETACCESS\0bob\0"
       "0\0\xED"_ba},
      {u"/setaccess 12 bob"_s, 4,
       "SETACCESS\0 bob\0"
       "1\0\xED"_ba},
      {u"/setaccess "_s, 4,
       "SETACCESS\0\0"
       "0\0\xED"_ba},
      {u"/motd Hi"_s, 4, "SETMOTD\0Hi\0\xED"_ba},
      {u"/kick x"_s, 255, "KICKPLAYER\0x\0\xED"_ba},
      // Everything else.
      {u" hello "_s, 0, "saymsg\0 hello \0\xED"_ba},
      {u"   "_s, 0, {}},
      {u"/dance"_s, 0, "checkcommands\0/dance\0\xED"_ba},
      {u"  /dance"_s, 0, "checkcommands\0  /dance\0\xED"_ba},
      {u"/sound boom.wav"_s, 0, "checkcommands\0/sound boom.wav\0\xED"_ba},
      {u"<b>caf\u00e9</b>"_s, 0, "saymsg\0<b>caf\xE9</b>\0\xED"_ba},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.toStdString() + " at level " + std::to_string(c.access));
    const QString chatBefore = views().chatText;
    send(c.line, c.access);
    EXPECT_EQ(takeSent(), c.sent);
    EXPECT_TRUE(views().typedLine.isEmpty());
    if (c.hint) {
      EXPECT_EQ(views().chatText, chatBefore + u"\r\n"_s + kUsage);
    } else {
      EXPECT_EQ(views().chatText, chatBefore);
    }
  }
}

// Palette colour 15: bright white.
TEST_F(ChatLine, TheUsageHintIsBrightWhite) {
  send(u"!bob"_s, 0);
  ASSERT_FALSE(views().addedLines.isEmpty());
  EXPECT_EQ(views().addedLines.last(), (RecordingViews::ChatLine{kUsage, 15}));
}

TEST_F(ChatLine, OnlyEnterInterprets) {
  views().typedLine = u"hello"_s;
  modGameLogic::ProcessChatLine(65);  // a key code that is not Enter
  EXPECT_TRUE(takeSent().isEmpty());
  EXPECT_EQ(views().typedLine, u"hello"_s);
}

// While not connected every send is dropped: the line is gone all the same.
TEST_F(ChatLine, ALineTypedWhileNotConnectedIsDropped) {
  socket->state = Socket::kClosed;
  send(u"hello"_s, 0);
  EXPECT_TRUE(takeSent().isEmpty());
  EXPECT_TRUE(views().typedLine.isEmpty());
}

}  // namespace
