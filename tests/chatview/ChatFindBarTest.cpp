/*
 * Tests the find bar of the chat log and the line search beneath it. The fixture shows a real
 * window and types real keys, then reads the result from the bar, from the log's marks and from
 * its selection. The LineSearch tests need no widgets: they feed it small SearchLines classes that
 * compute their lines, which makes long logs cheap. Search has two parts that the tests keep
 * apart, the match to show, known early, and the count, which may still be growing.
 */
#include "chatview/ChatFindBar.h"
#include "chatview/ChatLogView.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ChatFindBarTest : public testing::Test {
 protected:
  ChatFindBarTest() {
    window.resize(400, 300);
    log->setGeometry(10, 10, 380, 200);
    log->setPlainText(QStringLiteral("Alpha beta\ngamma ALPHA\ndelta\nalphabet"));
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Keys go in one at a time at the cursor, so repeated calls add to the text already there.
  void type(const QString& text) { QTest::keyClicks(bar.txtFind, text); }
  // The line of the match the log shows as current; -1 for none.
  int currentLine() const { return bar.Current().isNull() ? -1 : int(log->Lines().LineAt(bar.Current().start)); }
  // The marks drawn on the log, the current match's among them.
  qsizetype marksShown() const { return log->Marks().size() + (log->CurrentMark().isNull() ? 0 : 1); }

  // The order matters: the bar is built from the log and the window, so it comes last. It is also
  // destroyed first, which takes it off the window before the window deletes its remaining
  // children.
  QWidget window;
  chatview::ChatLogView* log = new chatview::ChatLogView(&window);
  chatview::ChatFindBar bar{*log, &window};
};

TEST_F(ChatFindBarTest, OpeningPutsTheBarUnderTheLogWithinTheLogsPlace) {
  bar.Open();
  EXPECT_TRUE(bar.isVisible());
  EXPECT_TRUE(bar.txtFind->hasFocus());
  EXPECT_EQ(log->geometry().top(), 10);
  EXPECT_LT(log->geometry().bottom(), bar.geometry().top());
  // QRect's bottom is inclusive: a log at 10 with height 200 ends at 10 + 200 - 1 = 209. The bar
  // takes its strip from the log's own place, so the outer edge stays put.
  EXPECT_EQ(bar.geometry().bottom(), 209);
  EXPECT_EQ(bar.geometry().width(), 380);
  bar.Close();
  EXPECT_FALSE(bar.isVisible());
  EXPECT_EQ(log->geometry(), QRect(10, 10, 380, 200));
}

TEST_F(ChatFindBarTest, TypingMarksEveryMatchWithoutRegardToCaseAndKeepsTheCurrentInPlace) {
  bar.Open();
  type(QStringLiteral("ALPH"));
  EXPECT_EQ(bar.MatchCount(), 3);
  EXPECT_EQ(marksShown(), 4);  // three marks and the current one
  EXPECT_EQ(currentLine(), 0);
  EXPECT_EQ(bar.lblMatches->text(), QStringLiteral("3 found"));
  bar.FindNext();
  EXPECT_EQ(currentLine(), 1);
  type(QStringLiteral("a"));  // "ALPHA" still matches where the current one is
  EXPECT_EQ(currentLine(), 1);
  EXPECT_EQ(bar.MatchCount(), 3);
  // The text is now "ALPHab". "Alpha beta" drops out because a space stands before its "b".
  type(QStringLiteral("b"));  // only "alphabet" is left
  EXPECT_EQ(bar.MatchCount(), 1);
  EXPECT_EQ(currentLine(), 3);
  type(QStringLiteral("x"));
  EXPECT_EQ(bar.MatchCount(), 0);
  EXPECT_EQ(currentLine(), -1);
  EXPECT_EQ(marksShown(), 0);
  EXPECT_EQ(bar.lblMatches->text(), QStringLiteral("no match"));
}

TEST_F(ChatFindBarTest, NextAndPreviousStepThroughTheMatchesAndGoRound) {
  bar.Open();
  type(QStringLiteral("alpha"));
  const struct {
    QToolButton* button;
    int line;
  } steps[] = {{bar.cmdNext, 1},     {bar.cmdNext, 3},     {bar.cmdNext, 0},
               {bar.cmdPrevious, 3}, {bar.cmdPrevious, 1}, {bar.cmdPrevious, 0}};
  for (const auto& step : steps) {
    step.button->click();
    EXPECT_EQ(currentLine(), step.line);
    // The log's selection follows the current match and keeps the log's own case, hence toLower.
    EXPECT_EQ(log->textCursor().selectedText().toLower(), QStringLiteral("alpha"));
  }
  QTest::keyClick(bar.txtFind, Qt::Key_Return);
  EXPECT_EQ(currentLine(), 1);
  QTest::keyClick(bar.txtFind, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(currentLine(), 0);
}

TEST_F(ChatFindBarTest, EscapeClosesTheBarAndTakesTheMarksAway) {
  bar.Open();
  type(QStringLiteral("delta"));
  ASSERT_NE(marksShown(), 0);
  QTest::keyClick(bar.txtFind, Qt::Key_Escape);
  EXPECT_FALSE(bar.isVisible());
  EXPECT_EQ(marksShown(), 0);
  EXPECT_EQ(log->geometry(), QRect(10, 10, 380, 200));
  bar.Open();  // opens again with the text it had, selected for typing over
  EXPECT_EQ(bar.txtFind->selectedText(), QStringLiteral("delta"));
  EXPECT_EQ(bar.MatchCount(), 1);
}

// Nothing stays highlighted once nothing matches, nor after the bar closes,
// and the focus goes back to where the user types.
TEST_F(ChatFindBarTest, NoMatchOrClosingLeavesNothingHighlightedAndEscapeGivesTheFocusBack) {
  auto* input = new QLineEdit(&window);
  input->setGeometry(10, 260, 380, 24);
  input->show();
  // Names the widget that gets the focus when the bar closes.
  bar.ReturnFocusTo(input);
  const struct {
    const char* label;
    std::function<void()> act;
  } rows[] = {
      {"no match", [this] { type(QStringLiteral("zz")); }},
      {"escape", [this] { QTest::keyClick(bar.txtFind, Qt::Key_Escape); }},
      {"close button", [this] { bar.cmdCloseFind->click(); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    bar.Open();
    // The bar keeps its text between openings, so what the row before left must go first.
    bar.txtFind->clear();
    type(QStringLiteral("gamma"));
    ASSERT_TRUE(log->textCursor().hasSelection());
    row.act();
    EXPECT_FALSE(log->textCursor().hasSelection());
    EXPECT_EQ(marksShown(), 0);
    // The "no match" row leaves the bar open with the focus in it, so only the closing rows are
    // checked here.
    if (!bar.isVisible()) {
      EXPECT_TRUE(input->hasFocus());
    }
  }
}

// A slice at a time: the count grows to the full count, and the match from
// the place is found on the way.
TEST(LineSearch, CountsInSlicesAndFindsTheFirstMatchFromThePlace) {
  class Lines final : public chatview::SearchLines {
   public:
    qsizetype LineCount() const override { return 2000; }
    QString Line(qsizetype line) const override {
      return line % 10 == 3 ? QStringLiteral("an Apple and an apple") : QStringLiteral("pear");
    }
  } lines;
  const struct {
    chatview::LineMatch from;
    chatview::LineMatch first;
  } rows[] = {{{0, 0}, {3, 3}}, {{3, 4}, {3, 16}}, {{1500, 0}, {1503, 3}}, {{1993, 17}, {3, 3}}};
  for (const auto& row : rows) {
    chatview::LineSearch search;
    search.Start(lines, QStringLiteral("APPLE"), row.from);
    int slices = 1;
    qsizetype grown = 0;
    // Continue answers true once the count is complete. Until then the count may stand still but
    // must not shrink.
    while (!search.Continue([] { return false; })) {
      EXPECT_GE(search.Count(), grown);
      grown = search.Count();
      ++slices;
    }
    EXPECT_GT(slices, 2);  // it paused on the way
    EXPECT_EQ(search.Count(), 400);
    EXPECT_FALSE(search.Running());
    ASSERT_TRUE(search.FirstFromPlace());
    EXPECT_EQ(*search.FirstFromPlace(), row.first) << row.from.line;
  }
}

TEST(LineSearch, AStepGoesToTheNextOrPreviousMatchRoundTheEnds) {
  class Lines final : public chatview::SearchLines {
   public:
    QStringList text{QStringLiteral("ab ab"), QStringLiteral("x"), QStringLiteral("AB")};
    qsizetype LineCount() const override { return text.size(); }
    QString Line(qsizetype line) const override { return text[line]; }
  } lines;
  using M = chatview::LineMatch;
  // The matches are {0, 0}, {0, 3} and {2, 0}. A step goes strictly beyond its place, so column -1
  // is what lets the match at column 0 be found as the next.
  const struct {
    M at;
    bool backwards;
    M to;
  } rows[] = {
      {{0, -1}, false, {0, 0}}, {{0, 0}, false, {0, 3}}, {{0, 3}, false, {2, 0}}, {{2, 0}, false, {0, 0}},
      {{0, 0}, true, {2, 0}},   {{2, 0}, true, {0, 3}},  {{0, 3}, true, {0, 0}},
  };
  for (const auto& row : rows) {
    const std::optional<M> to = chatview::LineSearch::Step(lines, QStringLiteral("ab"), row.at, row.backwards);
    ASSERT_TRUE(to);
    EXPECT_EQ(*to, row.to) << row.at.line << "," << row.at.column << (row.backwards ? " back" : "");
  }
  lines.text = {QStringLiteral("only ab here")};
  EXPECT_EQ(chatview::LineSearch::Step(lines, QStringLiteral("ab"), {0, 5}, false), (M{0, 5}));  // itself, round
  EXPECT_EQ(chatview::LineSearch::Step(lines, QStringLiteral("ab"), {0, 5}, true), (M{0, 5}));
  EXPECT_FALSE(chatview::LineSearch::Step(lines, QStringLiteral("zz"), {0, 0}, false));
}

// In a long log the marks are those of the lines in view, and the count,
// which grows while the search runs, ends at every match.
TEST_F(ChatFindBarTest, ALongLogIsSearchedThroughAndOnlyTheLinesInViewAreMarked) {
  QStringList many;
  for (int i = 0; i < 100000; ++i) many.append(QStringLiteral("line %1 of the log").arg(i));
  log->setPlainText(many.join(u'\n'));
  bar.Open();
  type(QStringLiteral("log"));
  // Waiting runs the event loop, where the rest of the search is done; the minute is only an upper
  // limit.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !bar.Searching(); }, 60000));
  EXPECT_EQ(bar.MatchCount(), 100000);
  EXPECT_EQ(bar.lblMatches->text(), QStringLiteral("100000 found"));
  EXPECT_EQ(currentLine(), 0);
  const qsizetype marked = marksShown();
  // The marks are bounded by the height of the view, not by the 100000 matches.
  EXPECT_GT(marked, 1);
  EXPECT_LT(marked, 100);
  bar.FindPrevious();  // round to the last line, and the marks follow the view
  EXPECT_EQ(currentLine(), 99999);
  EXPECT_EQ(log->Lines().LineAt(log->CurrentMark().start), 99999);
  // The first mark lies near the end of the log, so marks from the old view at the top are gone.
  EXPECT_EQ(log->Lines().LineAt(log->Marks().first().start) > 99000, true);
}

// The match to show is looked for as the search starts, however deep it
// lies; a text found nowhere needs no count, and steps go round long logs.
TEST(LineSearch, TheMatchFromThePlaceIsKnownWhenTheSearchStarts) {
  class Lines final : public chatview::SearchLines {
   public:
    qsizetype LineCount() const override { return 10000; }
    QString Line(qsizetype line) const override {
      return line == 7 || line == 9990 ? QStringLiteral("a needle here") : QStringLiteral("hay");
    }
  } lines;
  using M = chatview::LineMatch;
  const struct {
    M from;
    M first;
  } rows[] = {{{0, 0}, {7, 2}}, {{8, 0}, {9990, 2}}, {{9990, 3}, {7, 2}}};
  for (const auto& row : rows) {
    chatview::LineSearch search;
    search.Start(lines, QStringLiteral("NEEDLE"), row.from);
    EXPECT_EQ(search.FirstFromPlace(), row.first) << row.from.line;
    EXPECT_TRUE(search.Running());  // the count is still to come
  }
  chatview::LineSearch none;
  none.Start(lines, QStringLiteral("straw"), {5000, 0});
  // With no match anywhere the search is over as soon as it starts, and Continue is not needed.
  EXPECT_FALSE(none.FirstFromPlace());
  EXPECT_FALSE(none.Running());
  EXPECT_EQ(none.Count(), 0);
  const struct {
    M at;
    bool backwards;
    M to;
  } steps[] = {
      {{9000, 0}, true, {7, 2}}, {{7, 2}, true, {9990, 2}}, {{9990, 2}, false, {7, 2}}, {{8, 0}, false, {9990, 2}}};
  for (const auto& step : steps)
    EXPECT_EQ(chatview::LineSearch::Step(lines, QStringLiteral("needle"), step.at, step.backwards), step.to)
        << step.at.line << (step.backwards ? " back" : "");
}

TEST_F(ChatFindBarTest, AMatchOnlyOnTheLastLineOfALongLogIsShownAsTheTextIsTyped) {
  QStringList many;
  for (int i = 0; i < 200000; ++i) many.append(QStringLiteral("line %1 of the log").arg(i));
  many.append(QStringLiteral("the last line holds a needle"));
  log->setPlainText(many.join(u'\n'));
  bar.Open();
  bar.txtFind->setText(QStringLiteral("NEEDLE"));  // no event loop in between
  EXPECT_EQ(currentLine(), 200000);
  EXPECT_EQ(log->textCursor().selectedText(), QStringLiteral("needle"));
  bar.txtFind->setText(QStringLiteral("NEEDLES"));
  EXPECT_EQ(currentLine(), -1);
  EXPECT_FALSE(bar.Searching());
  EXPECT_EQ(bar.lblMatches->text(), QStringLiteral("no match"));
}

TEST_F(ChatFindBarTest, TheLogGivenANewPlaceWhileOpenKeepsTheBarUnderIt) {
  bar.Open();
  log->setGeometry(10, 10, 380, 280);
  // The bar takes the log's new geometry as the whole place to share, 10 + 280 - 1 = 289 being its
  // bottom. Closing then gives back this place, not the one from when the bar was opened.
  bar.Relayout();
  EXPECT_EQ(bar.geometry().bottom(), 289);
  EXPECT_LT(log->geometry().bottom(), bar.geometry().top());
  bar.Close();
  EXPECT_EQ(log->geometry(), QRect(10, 10, 380, 280));
}

}  // namespace
