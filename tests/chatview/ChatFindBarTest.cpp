#include "chatview/ChatFindBar.h"
#include "chatview/ChatLogView.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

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
  void type(const QString& text) { QTest::keyClicks(bar.txtFind, text); }
  // The line of the match the log shows as current; -1 for none.
  int currentLine() const { return bar.Current().isNull() ? -1 : int(log->Lines().LineAt(bar.Current().start)); }
  // The marks drawn on the log, the current match's among them.
  qsizetype marksShown() const { return log->Marks().size() + (log->CurrentMark().isNull() ? 0 : 1); }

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

TEST_F(ChatFindBarTest, TheLogGivenANewPlaceWhileOpenKeepsTheBarUnderIt) {
  bar.Open();
  log->setGeometry(10, 10, 380, 280);
  bar.Relayout();
  EXPECT_EQ(bar.geometry().bottom(), 289);
  EXPECT_LT(log->geometry().bottom(), bar.geometry().top());
  bar.Close();
  EXPECT_EQ(log->geometry(), QRect(10, 10, 380, 280));
}

}  // namespace
