#include "chatview/ChatLogView.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using chatview::ChatLogView;
using chatview::TextSpan;

class ChatLogViewTest : public testing::Test {
 protected:
  ChatLogViewTest() {
    log.resize(400, 200);
    log.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&log));
  }
  void add(const QString& text) {
    log.AppendText(QString(u"\r\n"_s + text), std::nullopt);
    QCoreApplication::processEvents();
  }
  // Just inside the character at the position.
  QPoint at(qint64 position) {
    const QRect here = log.cursorRect(position);
    // One pixel to the right keeps the point off the border with the character before it.
    return QPoint(here.left() + 1, here.center().y());
  }
  // The division rounds down, so one is added for a line only partly in sight.
  int linesOnScreen() { return log.viewport()->height() / log.fontMetrics().lineSpacing() + 1; }

  ChatLogView log;
};

// 100,000 lines laid out only as far as the screen needs, and a screen
// scrolled back to is not laid out again.
TEST_F(ChatLogViewTest, OnlyTheLinesOnTheScreenAreLaidOut) {
  for (int i = 0; i < 100000; ++i) log.AppendText(QString(u"\r\nline number "_s + QString::number(i)), 0xff00ff00);
  QCoreApplication::processEvents();
  // repaint paints at once, where update would only ask for it, so the layouts counted next
  // include this screen.
  log.viewport()->repaint();
  const int screen = linesOnScreen();
  ASSERT_GT(screen, 5);
  EXPECT_LE(log.LayoutsMade(), 2 * screen);
  EXPECT_EQ(log.verticalScrollBar()->value(), log.verticalScrollBar()->maximum());
  EXPECT_GT(log.verticalScrollBar()->maximum(), 100000 - 2 * screen);

  const qint64 atBottom = log.LayoutsMade();
  log.verticalScrollBar()->setValue(50000);
  log.viewport()->repaint();
  EXPECT_LE(log.LayoutsMade() - atBottom, screen);
  EXPECT_TRUE(log.cursorRect(log.Lines().Start(50000)).top() < 10);
  const qint64 inTheMiddle = log.LayoutsMade();
  log.verticalScrollBar()->setValue(log.verticalScrollBar()->maximum());
  log.viewport()->repaint();
  // Both screens have been laid out by now, so going to the bottom and back must add nothing to
  // the count, not merely little.
  log.verticalScrollBar()->setValue(50000);
  log.viewport()->repaint();
  EXPECT_EQ(log.LayoutsMade(), inTheMiddle);
}

TEST_F(ChatLogViewTest, DraggingSelectsAcrossLinesAndCopyTakesTheLinesApart) {
  for (const char* line : {"first line", "second line", "third line"}) add(QString::fromLatin1(line));
  QSignalSpy available(&log, &ChatLogView::copyAvailable);
  // Three characters into "first line" and just past "third", so the drag starts and ends inside
  // lines and takes the middle one whole.
  const qint64 from = log.Lines().Start(1) + 3, to = log.Lines().Start(3) + 5;
  QTest::mousePress(log.viewport(), Qt::LeftButton, {}, at(from));
  QTest::mouseMove(log.viewport(), at(log.Lines().Start(2) + 2));
  QTest::mouseMove(log.viewport(), at(to));
  QTest::mouseRelease(log.viewport(), Qt::LeftButton, {}, at(to));
  EXPECT_EQ(log.textCursor().selectedText(), u"st line\nsecond line\nthird"_s);
  // The drag moved twice with text selected, yet there is one signal: it tells of a change between
  // having a selection and having none, not of every move.
  ASSERT_EQ(available.size(), 1);
  EXPECT_EQ(available[0][0], true);
  // A known text goes in first, so a copy that did nothing would show up as "before".
  QGuiApplication::clipboard()->setText(u"before"_s);
  QTest::keyClick(&log, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), u"st line\nsecond line\nthird"_s);

  // Shift and a click moves the selection's far end; a plain click ends it.
  QTest::mouseClick(log.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(log.Lines().Start(2)));
  EXPECT_EQ(log.textCursor().selectedText(), u"st line\n"_s);
  QTest::mouseClick(log.viewport(), Qt::LeftButton, {}, at(log.Lines().Start(2)));
  EXPECT_FALSE(log.textCursor().hasSelection());
  EXPECT_EQ(available.size(), 2);
  EXPECT_EQ(available[1][0], false);
}

TEST_F(ChatLogViewTest, TheKeyboardSelectsByCharacterLineAndAll) {
  for (const char* line : {"one", "two two", "three"}) add(QString::fromLatin1(line));
  // Anchor and caret both stand before "two two"; the anchor stays there through the Shift steps.
  log.setTextCursor(chatview::ChatCursor(log.Lines(), log.Lines().Start(2), log.Lines().Start(2)));
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* selected;
  } steps[] = {
      {Qt::Key_Right, Qt::ShiftModifier, "t"},
      {Qt::Key_End, Qt::ShiftModifier, "two two"},
      {Qt::Key_Down, Qt::ShiftModifier, "two two\nthree"},
      {Qt::Key_Up, Qt::ShiftModifier, "two t"},
      {Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier, "\none\n"},
      {Qt::Key_A, Qt::ControlModifier, "\none\ntwo two\nthree"},
  };
  // Each key goes on from the selection the last one left. Down from column 7 stops at the end of
  // "three", column 5, and Up then lands at column 5 of "two two", giving "two t" and not the
  // whole line.
  for (const auto& step : steps) {
    QTest::keyClick(&log, step.key, step.modifiers);
    EXPECT_EQ(log.textCursor().selectedText(), QString::fromLatin1(step.selected)) << step.selected;
  }
}

TEST_F(ChatLogViewTest, ADoubleClickSelectsTheWord) {
  add(u"hello brave new world"_s);
  // Column 8 is the "a" in "brave", which covers columns 6 to 10.
  QTest::mouseDClick(log.viewport(), Qt::LeftButton, {}, at(log.Lines().Start(1) + 8));
  EXPECT_EQ(log.textCursor().selectedText(), u"brave"_s);
}

// The view follows new lines at the bottom; kept lines leave with found
// text and the selection keeping their place in what stays.
TEST_F(ChatLogViewTest, LinesLeavingMoveMarksWithTheTextThatStays) {
  log.KeepLines(5);
  for (int i = 0; i < 5; ++i) add(u"line "_s + QString::number(i));
  const TextSpan two = log.Lines().Find(u"line 2", 0), zero = log.Lines().Find(u"line 0", 0);
  log.SetMarks({zero, two}, two);
  add(u"line 5"_s);
  add(u"line 6"_s);
  EXPECT_EQ(log.toPlainText(), u"line 2\nline 3\nline 4\nline 5\nline 6"_s);
  ASSERT_EQ(log.Marks().size(), 1);
  EXPECT_EQ(log.Marks()[0], (TextSpan{0, 6}));
  EXPECT_EQ(log.CurrentMark(), (TextSpan{0, 6}));
  EXPECT_EQ(log.textCursor().position(), log.Length() - 1);
}

// A burst that never lets the event loop run still lets the oldest lines go
// on the way; once settled, a reader scrolled back still sees the line they
// were reading, and one at the bottom stays there.
TEST_F(ChatLogViewTest, ALongBurstDropsTheOldestOnTheWayAndKeepsTheReadersPlace) {
  for (const bool following : {false, true}) {
    SCOPED_TRACE(following ? "following" : "reading");
    // Starting over with one empty line leaves nothing to scroll, so the view is at its bottom
    // again and follows what comes next.
    log.setPlainText(QString());
    log.KeepLines(2000);
    for (int i = 0; i < 2000; ++i) log.AppendText(QString(u"\r\nline "_s + QString::number(i)), std::nullopt);
    QCoreApplication::processEvents();
    QScrollBar& bar = *log.verticalScrollBar();
    if (!following) bar.setValue(1500);
    const QString read = log.Lines().Text(bar.value());
    qsizetype most = 0;
    for (int i = 2000; i < 30000; ++i) {
      log.AppendText(QString(u"\r\nline "_s + QString::number(i)), std::nullopt);
      most = std::max(most, log.LineCount());
    }
    // Without the event loop 28,000 lines arrive, so this bound holds only if appending itself
    // drops lines; the exact limit is met after the events have run.
    EXPECT_LT(most, 10000);
    QCoreApplication::processEvents();
    EXPECT_EQ(log.LineCount(), 2000);
    EXPECT_EQ(log.Lines().Text(0), u"line 28000"_s);
    if (following) {
      EXPECT_EQ(bar.value(), bar.maximum());
    } else {
      EXPECT_EQ(bar.value(), 0);  // the line read has gone: the oldest kept
      EXPECT_NE(read, log.Lines().Text(0));
    }
  }
  // Lines dropped before and while settling: the line read stays in view.
  log.setPlainText(QString());
  log.KeepLines(8000);
  for (int i = 0; i < 8000; ++i) log.AppendText(QString(u"\r\nline "_s + QString::number(i)), std::nullopt);
  QCoreApplication::processEvents();
  log.verticalScrollBar()->setValue(7000);
  const QString read = log.Lines().Text(7000);
  for (int i = 8000; i < 13000; ++i) log.AppendText(QString(u"\r\nline "_s + QString::number(i)), std::nullopt);
  QCoreApplication::processEvents();
  EXPECT_EQ(log.LineCount(), 8000);
  EXPECT_EQ(log.Lines().Text(log.verticalScrollBar()->value()), read);
}

TEST_F(ChatLogViewTest, WebAddressesAreFoundUnderThePointerOnly) {
  add(u"go to https://example.org/x now"_s);
  const qint64 line = log.Lines().Start(1);
  EXPECT_EQ(log.anchorAt(at(line + 10)), u"https://example.org/x"_s);
  EXPECT_TRUE(log.anchorAt(at(line + 2)).isEmpty());
  // Right of the last character but at the same height: the address must not reach into the blank
  // part of the row.
  EXPECT_TRUE(log.anchorAt(QPoint(log.viewport()->width() - 3, at(line).y())).isEmpty());
}

// Assistive technology reads the log as a read-only text and moves its selection.
TEST_F(ChatLogViewTest, AssistiveTechnologyReadsTheTextAndTheSelection) {
  add(u"first"_s);
  add(u"second"_s);
  QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&log);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->role(), QAccessible::EditableText);
  EXPECT_TRUE(shown->state().readOnly);
  QAccessibleTextInterface* text = shown->textInterface();
  ASSERT_NE(text, nullptr);
  // The empty line, "first" and "second" make 0 + 5 + 6 characters, and two breaks make 13.
  EXPECT_EQ(text->characterCount(), 13);
  EXPECT_EQ(text->text(0, 13), u"\nfirst\nsecond"_s);
  EXPECT_EQ(text->cursorPosition(), 12);  // one before the end, as after every line
  // "first" starts at 1 and "second" at 7, so 3 to 9 runs from "rst" over the break to "se".
  text->setSelection(0, 3, 9);
  EXPECT_EQ(log.textCursor().selectedText(), u"rst\nse"_s);
  int start = 0, end = 0;
  text->selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(3, 9));
  // This call takes screen coordinates, hence the mapping from the viewport.
  EXPECT_EQ(text->offsetAtPoint(log.viewport()->mapToGlobal(at(log.Lines().Start(2) + 2))), 9);
}

// A reader joins a line's attribute runs to speak it: every run holds at
// least the character asked for, and the runs of a line make it whole.
TEST_F(ChatLogViewTest, AttributeRunsAreNeverEmptyAndMakeTheLineWhole) {
  add(u"bob: hello"_s);
  log.AppendText(u"\r\nmea"_s, 0xffff0000);
  log.AppendText(u"dow"_s, 0xff0000ff);  // one line in two colours
  QCoreApplication::processEvents();
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&log)->textInterface();
  const int count = text->characterCount();
  ASSERT_EQ(count, 18);  // "\nbob: hello\nmeadow"
  const struct {
    int offset, start, end;
    const char* attributes;
  } cases[] = {
      {0, 0, 1, nullptr},    // the first, empty line: its break alone
      {1, 1, 12, nullptr},   // "bob: hello" and its break
      {11, 1, 12, nullptr},  // the break belongs to the line's run
      {12, 12, 15, "fg-color:255,0,0;"},
      {15, 15, 18, "fg-color:0,0,255;"},
      {17, 15, 18, "fg-color:0,0,255;"},
      {18, 15, 18, "fg-color:0,0,255;"},  // the end reads as the run before it
      {19, -1, -1, ""},
  };
  for (const auto& c : cases) {
    int start = 0, end = 0;
    const QString attributes = text->attributes(c.offset, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(c.start, c.end)) << c.offset;
    if (c.attributes) {
      EXPECT_EQ(attributes, QString::fromLatin1(c.attributes)) << c.offset;
    }
  }
  // Joined as a reader joins them from the line's start.
  int start = 0, end = 0;
  const QString line = text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end);
  EXPECT_EQ(line, u"meadow"_s);
  QString joined;
  for (int at = start; at < end;) {
    int runStart = 0, runEnd = 0;
    text->attributes(at, &runStart, &runEnd);
    ASSERT_GT(runEnd, at);
    joined += text->text(at, std::min(runEnd, end));
    at = runEnd;
  }
  EXPECT_EQ(joined, line);
}

// Lines are read from the log itself, with their line breaks, as Qt's text
// boxes give them.
TEST_F(ChatLogViewTest, LinesBeforeAtAndAfterAnOffset) {
  add(u"one"_s);
  add(u"two"_s);
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&log)->textInterface();
  const struct {
    int offset;
    QString before, at, after;
  } cases[] = {
      {0, {}, u"\n"_s, u"one\n"_s},       {2, u"\n"_s, u"one\n"_s, u"two"_s},
      {4, u"\n"_s, u"one\n"_s, u"two"_s},                                 // on the line break
      {5, u"one\n"_s, u"two"_s, {}},      {8, u"one\n"_s, u"two"_s, {}},  // the end
      {-2, u"one\n"_s, u"two"_s, {}},                                     // the caret
  };
  for (const auto& c : cases) {
    int start = 0, end = 0;
    EXPECT_EQ(text->textBeforeOffset(c.offset, QAccessible::LineBoundary, &start, &end), c.before) << c.offset;
    EXPECT_EQ(text->textAtOffset(c.offset, QAccessible::LineBoundary, &start, &end), c.at) << c.offset;
    EXPECT_EQ(text->text(start, end), c.at) << c.offset;
    EXPECT_EQ(text->textAfterOffset(c.offset, QAccessible::LineBoundary, &start, &end), c.after) << c.offset;
    if (c.after.isEmpty()) {
      EXPECT_EQ(std::pair(start, end), std::pair(-1, -1)) << c.offset;
    }
  }
}

}  // namespace
