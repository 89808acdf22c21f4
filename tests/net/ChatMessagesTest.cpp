/*
 * Feeds raw server messages to a recorded lobby and compares what the chat view then holds. Each
 * test passes bytes built by Message to receive, then reads the whole log from chatText and the
 * appended lines with their colours from addedLines. The log grows from message to message within
 * a test, so the expected values grow with it. A news message starts the log over and also leaves
 * its text in News.ini.
 */
#include "data/ModINI.h"
#include "support/RecordedLobby.h"

using namespace Qt::StringLiterals;

namespace {

using ChatMessages = RecordedLobbyTest;
using Line = RecordingViews::ChatLine;

// No colour index the server could send: the log's own text colour.
constexpr int kOwnColour = -1;

// Field 2 is the colour, read as a number: " 9 " gives 9 and "12.5" gives 12. 16 passes through
// although it is outside the palette, while a word, a missing field or 70000 falls back to
// kOwnColour.
TEST_F(ChatMessages, EveryChatKeywordAddsItsLineInItsColour) {
  const struct {
    QByteArray message;
    QString line;
    int colour;  // the index the line is shown in; the log shows 0 to 15 as the palette
  } cases[] = {
      {Message({"saymsg", "hello", "4"}), u"hello"_s, 4},
      {Message({"broadcastmsg", "to all", "2"}), u"to all"_s, 2},
      {Message({"globalmsg", "global", "15"}), u"global"_s, 15},
      {Message({"playermsg", "private", "0"}), u"private"_s, 0},
      {Message({"mapmsg", "map", " 9 "}), u"map"_s, 9},
      {Message({"adminmsg", "admin", "12.5"}), u"admin"_s, 12},
      {Message({"SAYMSG", "out of the palette", "16"}), u"out of the palette"_s, 16},
      {Message({"saymsg", "negative", "-1"}), u"negative"_s, -1},
      {Message({"saymsg", "no number", "red"}), u"no number"_s, kOwnColour},
      {Message({"saymsg", "beyond 16 bits", "70000"}), u"beyond 16 bits"_s, kOwnColour},
      {Message({"saymsg", "no colour"}), u"no colour"_s, kOwnColour},
      {Message({"saymsg"}), QString(), kOwnColour},
  };
  // Both run on over the cases because nothing clears the log: after the second case the text is
  // "\r\nhello\r\nto all" and the list has two entries. The order of the cases therefore matters.
  QString expected;
  QList<Line> lines;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    receive(c.message);
    // The break goes in front of a line, so the log starts with one and ends without. A saymsg
    // with no fields still adds its break and an empty line.
    expected += u"\r\n"_s + c.line;
    lines.append({c.line, c.colour});
    EXPECT_EQ(views().chatText, expected);
    EXPECT_EQ(views().addedLines, lines);
  }
  // Showing chat must not answer the server.
  EXPECT_TRUE(takeSent().isEmpty());
}

// The notice carries no colour, so it is expected in kOwnColour; a missing reason leaves the
// parentheses empty.
TEST_F(ChatMessages, AnAwayNoticeIsANewLastLineAfterTheEarlierOnes) {
  receive(Message({"saymsg", "first", "4"}) + Message({"saymsg", "second", "2"}));
  receive(Message({"playeraway", "Bob", "lunch"}));
  receive(Message({"playeraway", "Ann"}));
  EXPECT_EQ(views().chatText, u"\r\nfirst\r\nsecond\r\nBobis away(lunch)\r\nAnnis away()"_s);
  EXPECT_EQ(
      views().addedLines,
      (QList<Line>{
          {u"first"_s, 4}, {u"second"_s, 2}, {u"Bobis away(lunch)"_s, kOwnColour}, {u"Annis away()"_s, kOwnColour}}));
}

TEST_F(ChatMessages, NewsReplacesTheLogAndIsStoredInNewsIni) {
  // In one arrival with chat lines before and after it.
  receive(Message({"saymsg", "gone", "4"}) + Message({"news", "Welcome\r\nto the lobby"}) +
          Message({"saymsg", "after", "2"}));
  // "gone" has vanished and the banner has no break before it, because news sets the whole text;
  // "after" is appended with its own break as usual.
  EXPECT_EQ(views().chatText, u"////////MOTD////////\r\nWelcome\r\nto the lobby\r\n////////MOTD////////\r\nafter"_s);
  EXPECT_EQ(ModINI::ReadINI(u"DATA"_s, u"News"_s, app.file(u"News.ini"_s)),
            u"Welcome  to the lobby"_s);  // a line break is no part of a key
  EXPECT_TRUE(app.readFile(u"News.ini"_s).contains("[DATA]"));

  receive(Message({"NEWS", "Second"}));
  // A second news message replaces the first in the log and in the file alike.
  EXPECT_EQ(views().chatText, u"////////MOTD////////\r\nSecond\r\n////////MOTD////////"_s);
  EXPECT_EQ(ModINI::ReadINI(u"DATA"_s, u"News"_s, app.file(u"News.ini"_s)), u"Second"_s);
}

}  // namespace
