#include "data/ModINI.h"
#include "net/MemoryLobby.h"
#include "ui/ChatLog.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

using namespace Qt::StringLiterals;

namespace {

using ChatMessages = MemoryLobbyTest;

// The foreground colour at the start of a line of the log.
std::optional<QColor> ColourOfLine(const QPlainTextEdit& log, int line) {
  const QTextBlock block = log.document()->findBlockByNumber(line);
  QTextCursor at(block);
  at.movePosition(QTextCursor::NextCharacter);
  const QTextCharFormat format = at.charFormat();
  if (!format.hasProperty(QTextFormat::ForegroundBrush)) return std::nullopt;
  return format.foreground().color();
}

TEST_F(ChatMessages, EveryChatKeywordAddsItsLineInItsColour) {
  const struct {
    QByteArray message;
    QString line;
    std::optional<QColor> colour;  // empty: the log's own text colour
  } cases[] = {
      {Message({"saymsg", "hello", "4"}), u"hello"_s, modText::PaletteColour(4)},
      {Message({"broadcastmsg", "to all", "2"}), u"to all"_s, modText::PaletteColour(2)},
      {Message({"globalmsg", "global", "15"}), u"global"_s, modText::PaletteColour(15)},
      {Message({"playermsg", "private", "0"}), u"private"_s, modText::PaletteColour(0)},
      {Message({"mapmsg", "map", " 9 "}), u"map"_s, modText::PaletteColour(9)},
      {Message({"adminmsg", "admin", "12.5"}), u"admin"_s, modText::PaletteColour(12)},
      {Message({"SAYMSG", "out of the palette", "16"}), u"out of the palette"_s, std::nullopt},
      {Message({"saymsg", "negative", "-1"}), u"negative"_s, std::nullopt},
      {Message({"saymsg", "no number", "red"}), u"no number"_s, std::nullopt},
      {Message({"saymsg", "beyond 16 bits", "70000"}), u"beyond 16 bits"_s, std::nullopt},
      {Message({"saymsg", "no colour"}), u"no colour"_s, std::nullopt},
      {Message({"saymsg"}), QString(), std::nullopt},
  };
  QString expected;
  int line = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    receive(c.message);
    expected += u"\r\n"_s + c.line;
    ++line;
    EXPECT_EQ(modText::ChatText(*lobby().txtChat), expected);
    if (!c.line.isEmpty()) {
      EXPECT_EQ(ColourOfLine(*lobby().txtChat, line), c.colour);
    }
  }
  EXPECT_TRUE(takeSent().isEmpty());
}

TEST_F(ChatMessages, AnAwayNoticeIsANewLastLineAfterTheEarlierOnes) {
  receive(Message({"saymsg", "first", "4"}) + Message({"saymsg", "second", "2"}));
  receive(Message({"playeraway", "Bob", "lunch"}));
  receive(Message({"playeraway", "Ann"}));
  EXPECT_EQ(modText::ChatText(*lobby().txtChat), u"\r\nfirst\r\nsecond\r\nBobis away(lunch)\r\nAnnis away()"_s);
  EXPECT_EQ(ColourOfLine(*lobby().txtChat, 1), modText::PaletteColour(4));
  EXPECT_EQ(ColourOfLine(*lobby().txtChat, 2), modText::PaletteColour(2));
}

TEST_F(ChatMessages, NewsReplacesTheLogAndIsStoredInNewsIni) {
  // In one arrival with chat lines before and after it.
  receive(Message({"saymsg", "gone", "4"}) + Message({"news", "Welcome\r\nto the lobby"}) +
          Message({"saymsg", "after", "2"}));
  EXPECT_EQ(modText::ChatText(*lobby().txtChat),
            u"////////MOTD////////\r\nWelcome\r\nto the lobby\r\n////////MOTD////////\r\nafter"_s);
  EXPECT_EQ(ModINI::ReadINI(u"DATA"_s, u"News"_s, app.file(u"News.ini"_s)),
            u"Welcome  to the lobby"_s);  // a line break is no part of a key
  EXPECT_TRUE(app.readFile(u"News.ini"_s).contains("[DATA]"));

  receive(Message({"NEWS", "Second"}));
  EXPECT_EQ(modText::ChatText(*lobby().txtChat), u"////////MOTD////////\r\nSecond\r\n////////MOTD////////"_s);
  EXPECT_EQ(ModINI::ReadINI(u"DATA"_s, u"News"_s, app.file(u"News.ini"_s)), u"Second"_s);
}

}  // namespace
