/*
 * Tests the lobby's chat log: the text, colours, caret, scrolling, line limit, menu and saving.
 * Lines go in through modText::AddChatLine and are read back from the view's line store or as
 * plain text. Some of the view's work waits for the event loop, so the helpers for caret and
 * scroll position let pending events run before they answer. Tests that click or scroll show the
 * lobby first.
 */
#include "chatview/ChatLogView.h"
#include "chatview/ReadableColour.h"
#include "support/TestProgram.h"
#include "ui/ChatLog.h"
#include "ui/Windows.h"
#include "ui/frmMain.h"

#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ChatLogTest : public testing::Test {
 protected:
  ui::frmMain& lobby() { return app.program().windows().frmMain(); }
  chatview::ChatLogView& log() { return *lobby().txtChat; }
  void add(const QString& text, int colour) { modText::AddChatLine(log(), text, colour); }
  // The colour of every character of the log, line breaks left out.
  QList<QColor> colours() {
    // Each run reaches to the start of the next, and the last one to the end of the line. Runs
    // starting at 0 and 3 in a line of 5 characters give three entries of the first colour and two
    // of the second. A run without a colour gives invalid QColors.
    QList<QColor> out;
    const chatview::ChatLines& lines = log().Lines();
    for (qsizetype line = 0; line < lines.Count(); ++line) {
      const QList<chatview::ChatLines::Run> runs = lines.Runs(line);
      for (qsizetype i = 0; i < runs.size(); ++i) {
        const qsizetype end = i + 1 < runs.size() ? runs[i + 1].start : lines.TextLength(line);
        for (qsizetype c = runs[i].start; c < end; ++c) out << (runs[i].colour ? QColor(*runs[i].colour) : QColor());
      }
    }
    return out;
  }
  // The caret and the view as they stand once the event loop has run.
  int caret() {
    QCoreApplication::processEvents();
    return log().textCursor().position();
  }
  int scrolledTo() {
    QCoreApplication::processEvents();
    return log().verticalScrollBar()->value();
  }
  int end() { return int(log().Length()); }
  // The text of the line shown at a point of the view.
  QString lineAt(QPoint point) { return log().Lines().Text(log().Lines().LineAt(log().positionAt(point))); }

  // GoogleTest builds a new fixture for each test, so each starts with a program of its own and an
  // empty log.
  TestProgram app;
};

TEST_F(ChatLogTest, LinesGoBelowAnEmptyFirstLineEachInItsColour) {
  add(QStringLiteral("ab"), 4);
  add(QStringLiteral("c"), 2);
  add(QStringLiteral("de"), 15);
  EXPECT_EQ(modText::ChatText(log()), QStringLiteral("\r\nab\r\nc\r\nde"));
  const QColor red(156, 56, 56), green(0, 128, 0), white(255, 255, 255);  // maroon, lightened to be read
  EXPECT_EQ(colours(), (QList<QColor>{red, red, green, white, white}));
  // An empty first line, then "ab", "c" and "de": five letters and three line breaks make 8. The
  // caret rests one position before that, at 7.
  EXPECT_EQ(end(), 8);  // each line break counts as one character
  EXPECT_EQ(caret(), end() - 1);
}

// Every palette colour as the log shows it on its black ground: those below
// a contrast of 3:1 in the least lighter shade of themselves that reaches it.
TEST_F(ChatLogTest, EveryPaletteColourIsShownReadableOnTheBlackGround) {
  // The shades below are worked out against black, so on another ground the rest of the test would
  // mean nothing.
  ASSERT_EQ(log().palette().color(QPalette::Base), QColor(Qt::black));
  const QColor shown[16] = {
      {90, 90, 90},  {79, 79, 167},   {0, 128, 0},     {0, 128, 128},   {156, 56, 56}, {148, 41, 148},
      {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {49, 49, 255},   {0, 255, 0},   {0, 255, 255},
      {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
  };
  // One letter per line makes colours() return one entry per palette index, in the order of the
  // table.
  for (int index = 0; index < 16; ++index) add(QStringLiteral("x"), index);
  EXPECT_EQ(colours(), QList<QColor>(std::begin(shown), std::end(shown)));
  for (const QColor& colour : shown)
    EXPECT_GE(chatview::ContrastRatio(colour, Qt::black), chatview::kReadableRatio) << colour.name().toStdString();
}

TEST_F(ChatLogTest, ColourOutsideThePaletteShowsTheLineInTheDefaultColour) {
  // -1 and 16 lie just outside the sixteen entries, 0 to 15. The text must still be added, with no
  // colour stored for it.
  for (int index : {-1, 16, 32767}) add(QStringLiteral("kept"), index);
  EXPECT_EQ(modText::ChatText(log()), QStringLiteral("\r\nkept\r\nkept\r\nkept"));
  for (qsizetype line = 0; line < log().LineCount(); ++line)
    for (const chatview::ChatLines::Run& run : log().Lines().Runs(line)) EXPECT_FALSE(run.colour.has_value());
}

TEST_F(ChatLogTest, LineAddedAfterAClickIntoTheMiddleStillGoesToTheEnd) {
  lobby().show();
  add(QStringLiteral("first line"), 1);
  add(QStringLiteral("second line"), 1);
  QCoreApplication::processEvents();  // the user clicks once the lines are shown
  const QRect firstLine = log().cursorRect(log().Lines().Start(1));
  QTest::mouseClick(log().viewport(), Qt::LeftButton, {}, firstLine.center());
  // Makes sure the click really moved the caret off the end; otherwise the rest would prove
  // nothing.
  ASSERT_LT(caret(), 10);
  add(QStringLiteral("third"), 1);
  EXPECT_TRUE(modText::ChatText(log()).endsWith(QStringLiteral("\r\nsecond line\r\nthird")));
  EXPECT_EQ(caret(), end() - 1);
  EXPECT_TRUE(log().isReadOnly());
}

TEST_F(ChatLogTest, ViewFollowsAtTheBottomAndStaysPutWhileScrolledUp) {
  lobby().show();
  QScrollBar& bar = *log().verticalScrollBar();
  for (int i = 0; i < 100; ++i) add(QString::number(i), 2);
  const int bottom = scrolledTo();
  EXPECT_EQ(bottom, bar.maximum());
  // The log must be much longer than the view, so that position 10 below is clearly away from the
  // bottom.
  EXPECT_GT(bar.maximum(), 50);
  bar.setValue(10);
  for (int i = 0; i < 20; ++i) {
    add(QString::number(i), 2);
    EXPECT_EQ(scrolledTo(), 10);
  }
  // Back at the bottom by hand, the view must follow new lines again.
  bar.setValue(bar.maximum());
  add(QStringLiteral("again"), 2);
  const int newBottom = scrolledTo();
  EXPECT_EQ(newBottom, bar.maximum());
  EXPECT_EQ(caret(), end() - 1);
}

// With a number of lines kept, the oldest leave as new ones come; a user
// reading further up keeps the same line at the top of the view.
TEST_F(ChatLogTest, LinesThatLeaveTheLogDoNotMoveWhatTheUserReads) {
  log().KeepLines(60);
  lobby().show();
  for (int i = 0; i < 100; ++i) add(QStringLiteral("line %1").arg(i), 2);
  const int bottom = scrolledTo();  // the burst ends: the oldest lines leave
  EXPECT_EQ(bottom, log().verticalScrollBar()->maximum());
  EXPECT_EQ(log().LineCount(), 60);
  log().verticalScrollBar()->setValue(20);
  const QString topLine = lineAt(QPoint(2, 2));
  ASSERT_EQ(topLine, QStringLiteral("line 60"));
  for (int i = 100; i < 110; ++i) add(QStringLiteral("line %1").arg(i), 2);
  scrolledTo();
  EXPECT_EQ(log().Lines().Text(0), QStringLiteral("line 50"));
  EXPECT_EQ(lineAt(QPoint(2, 2)), topLine);
}

TEST_F(ChatLogTest, WholeReplacementAndPaintingInTheMiddleOfABurstKeepTheLogSound) {
  lobby().show();
  for (int i = 0; i < 30; ++i) add(QStringLiteral("before"), 3);
  // repaint() draws at once without going through the event loop, so it meets the log before the
  // work left over from the burst is done.
  log().viewport()->repaint();
  // Replaces the whole text and leaves no empty first line, so one added line makes two in all.
  log().setPlainText(QStringLiteral("message of the day"));
  add(QStringLiteral("after"), 12);
  log().viewport()->repaint();
  EXPECT_EQ(modText::ChatText(log()), QStringLiteral("message of the day\r\nafter"));
  EXPECT_EQ(caret(), end() - 1);
  EXPECT_EQ(log().LineCount(), 2);
  log().viewport()->repaint();
}

TEST_F(ChatLogTest, ClearChatEmptiesTheLogAndTheNextLineStartsBelowAnEmptyOne) {
  add(QStringLiteral("gone"), 4);
  lobby().MenuClearChat->trigger();
  EXPECT_TRUE(modText::ChatText(log()).isEmpty());
  add(QStringLiteral("new"), 4);
  EXPECT_EQ(modText::ChatText(log()), QStringLiteral("\r\nnew"));
}

TEST_F(ChatLogTest, SaveWritesThePlainTextWithCrLfAndSaysWhere) {
  const QString path = QDir::toNativeSeparators(app.file(QStringLiteral("VintrelChat.txt")));
  // Saved three times to the same path. Each save replaces the file, so the last one holds each
  // line once.
  lobby().mnuSave->trigger();  // an empty log: only the line break
  EXPECT_EQ(app.readFile(QStringLiteral("VintrelChat.txt")), QByteArray("\r\n"));
  add(QStringLiteral("h\u00e9"), 3);
  lobby().mnuSave->trigger();
  add(QStringLiteral("x"), 5);
  lobby().mnuSave->trigger();
  // The accented letter is a single byte, E9, where UTF-8 would take two. A line break also
  // follows the last line, though the log's own text does not end in one.
  EXPECT_EQ(app.readFile(QStringLiteral("VintrelChat.txt")), QByteArray("\r\nh\xe9\r\nx\r\n"));
  ASSERT_EQ(app.dialogs->boxes.size(), 3);
  for (const auto& box : app.dialogs->boxes) {
    EXPECT_EQ(box.text, QStringLiteral("Chat has been saved to: ") + path);
    EXPECT_EQ(box.title, QStringLiteral("Vintrel"));
  }
}

TEST_F(ChatLogTest, SaveThatCannotWriteSaysSoInsteadOfSaved) {
  // A directory of that name cannot be opened for writing, which forces the failure on any
  // platform.
  QDir(app.folder()).mkdir(QStringLiteral("VintrelChat.txt"));  // a folder where the file should go
  add(QStringLiteral("line"), 1);
  lobby().mnuSave->trigger();
  ASSERT_EQ(app.dialogs->boxes.size(), 1);
  EXPECT_TRUE(
      app.dialogs->boxes[0].text.startsWith(QStringLiteral("The chat could not be saved to: ") +
                                            QDir::toNativeSeparators(app.file(QStringLiteral("VintrelChat.txt")))));
  EXPECT_EQ(app.dialogs->boxes[0].title, QStringLiteral("Vintrel"));
}

TEST_F(ChatLogTest, OnlyTheRightButtonPopsUpTheChatMenuOnThePress) {
  lobby().show();
  QTest::mousePress(log().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(lobby().MenuChat->isVisible());
  QTest::mouseRelease(log().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  // The button is not released before the check, so the menu has to come up on the press itself.
  QTest::mousePress(log().viewport(), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_TRUE(lobby().MenuChat->isVisible());
  // value(0) gives null for an empty menu, so the comparison fails cleanly where indexing would
  // not.
  EXPECT_EQ(lobby().MenuChat->actions().value(0), lobby().MenuClearChat);
  lobby().MenuChat->hide();
}

}  // namespace
