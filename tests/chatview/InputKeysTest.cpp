/*
 * Tests what the keys of a chat input box do, first piece by piece and then on a real QLineEdit.
 * Recall of sent lines, name completion and the choice of an action for a key are driven directly
 * with strings and key codes. The fixture then joins them: a key press on the box reaches the
 * InputKeys object, which asks for the current choices and either calls back to the test's
 * counters or changes the box's text from the shared memory.
 */
#include "chatview/InputKeys.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using chatview::KeyAction;
using chatview::NameCompletion;
using chatview::SentLines;

TEST(SentLines, UpWalksToOlderLinesAndDownBackToWhatWasTyped) {
  SentLines sent;
  EXPECT_EQ(sent.Older(QStringLiteral("draft")), std::nullopt);
  for (const char* line : {"one", "two", "three"}) sent.Add(QString::fromLatin1(line));
  EXPECT_EQ(sent.Newer(), std::nullopt);  // not walking yet
  // The text given on the first step up is the draft. It is held while the walk lasts and comes
  // back as the last step down, after "three".
  EXPECT_EQ(sent.Older(QStringLiteral("draft")), QStringLiteral("three"));
  EXPECT_EQ(sent.Older(QStringLiteral("three")), QStringLiteral("two"));
  EXPECT_EQ(sent.Older(QStringLiteral("two")), QStringLiteral("one"));
  EXPECT_EQ(sent.Older(QStringLiteral("one")), std::nullopt);  // the oldest
  EXPECT_EQ(sent.Newer(), QStringLiteral("two"));
  EXPECT_EQ(sent.Newer(), QStringLiteral("three"));
  EXPECT_EQ(sent.Newer(), QStringLiteral("draft"));
  EXPECT_EQ(sent.Newer(), std::nullopt);
  // Starts a walk, so that the Add below has one to end.
  sent.Older(QString());
  sent.Add(QStringLiteral("four"));  // sending starts the walk again from the newest
  EXPECT_EQ(sent.Older(QString()), QStringLiteral("four"));
}

TEST(SentLines, KeepsTheLastHundredAndNoEmptyLine) {
  SentLines sent;
  // Of 130 lines, 1 to 30 fall out and 31 to 130 stay, which is exactly a hundred. The empty line
  // must neither push out 31 nor stand at the back.
  for (int i = 1; i <= 130; ++i) sent.Add(QString::number(i));
  sent.Add(QString());
  ASSERT_EQ(sent.Lines().size(), SentLines::kKept);
  EXPECT_EQ(sent.Lines().front(), QStringLiteral("31"));
  EXPECT_EQ(sent.Lines().back(), QStringLiteral("130"));
}

TEST(NameCompletion, TabCompletesTheWordBeforeTheCaretAndRepeatedTabsCycle) {
  const QStringList names{QStringLiteral("Marta"), QStringLiteral("bob"), QStringLiteral("marc"),
                          QStringLiteral("Bobby")};
  NameCompletion completion;
  using Edit = NameCompletion::Edit;
  // The caret at 5 stands right after "ma", a word that begins at 3. Case is ignored and the names
  // are tried in list order, so Marta comes before marc. The caret lands behind the name, 3 + 5 =
  // 8, and the text after it stays.
  auto edit = completion.Complete(QStringLiteral("hi ma, ok"), 5, names);
  EXPECT_EQ(edit, (Edit{QStringLiteral("hi Marta, ok"), 8}));
  // Handing back the same text and caret marks this as a repeated Tab. The search goes on from the
  // typed "ma"; a fresh one for "Marta" would never reach marc.
  edit = completion.Complete(edit->text, edit->caret, names);
  EXPECT_EQ(edit, (Edit{QStringLiteral("hi marc, ok"), 7}));
  edit = completion.Complete(edit->text, edit->caret, names);
  EXPECT_EQ(edit, (Edit{QStringLiteral("hi Marta, ok"), 8}));  // round to the first again
  // Something typed in between starts a new completion from the new word.
  EXPECT_EQ(completion.Complete(QStringLiteral("BO"), 2, names), (Edit{QStringLiteral("bob"), 3}));
  // Text and caret match the last result, so this continues the "BO" completion with its second
  // name.
  EXPECT_EQ(completion.Complete(QStringLiteral("bob"), 3, names), (Edit{QStringLiteral("Bobby"), 5}));
}

TEST(NameCompletion, NothingToCompleteLeavesTheBoxAlone) {
  const QStringList names{QStringLiteral("Marta")};
  NameCompletion completion;
  // In turn: a word that begins no name, a caret after a space, an empty box, and a caret with the
  // only word behind it rather than before it.
  for (const auto& [text, caret] : {std::pair{"zed", 3}, {"hi ", 3}, {"", 0}, {"Marta", 0}})
    EXPECT_EQ(completion.Complete(QString::fromLatin1(text), caret, names), std::nullopt) << text;
  EXPECT_EQ(completion.Complete(QStringLiteral("ma"), 2, {}), std::nullopt);
}

TEST(InputKeys, EachKeyDoesWhatTheChoicesSay) {
  struct Row {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool enterSends, recall;
    KeyAction action;
  };
  // Default-built flags have no bit set, so this is a key with nothing held.
  const Qt::KeyboardModifiers none;
  // The keypad's Enter carries KeypadModifier and still counts as a plain Enter, while Control or
  // Shift turns a key into Pass. The recall choice governs Up, Down and Tab together and has no
  // say over Enter.
  const Row rows[] = {
      {Qt::Key_Return, none, false, false, KeyAction::Hint},
      {Qt::Key_Enter, Qt::KeypadModifier, false, true, KeyAction::Hint},
      {Qt::Key_Return, none, true, false, KeyAction::Send},
      {Qt::Key_Enter, Qt::KeypadModifier, true, false, KeyAction::Send},
      {Qt::Key_Return, Qt::ControlModifier, true, false, KeyAction::Pass},
      {Qt::Key_Up, none, false, false, KeyAction::Pass},
      {Qt::Key_Up, none, false, true, KeyAction::Older},
      {Qt::Key_Down, none, true, true, KeyAction::Newer},
      {Qt::Key_Tab, none, true, false, KeyAction::Pass},
      {Qt::Key_Tab, none, false, true, KeyAction::Complete},
      {Qt::Key_Tab, Qt::ShiftModifier, false, true, KeyAction::Pass},
      {Qt::Key_A, none, true, true, KeyAction::Pass},
  };
  for (const Row& row : rows)
    EXPECT_EQ(chatview::ActionFor(row.key, row.modifiers, {row.enterSends, row.recall}), row.action)
        << row.key << " " << row.enterSends << row.recall;
}

// The filter on a real box: the choices are read at every key.
class InputKeysBoxTest : public testing::Test {
 protected:
  // A widget has the focus only while its window is active, and the Tab test reads hasFocus, so
  // the window must be active first.
  InputKeysBoxTest() {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    box.setFocus();
  }
  chatview::InputChoices choices;
  int sends = 0, hints = 0;
  QStringList names{QStringLiteral("Zoe")};
  QWidget window;
  // The window owns and deletes both boxes, so it has to be declared before them. The keys object
  // comes last, so it is destroyed while the box and the memory it was given still exist.
  QLineEdit& box = *new QLineEdit(&window);
  QLineEdit& next = *new QLineEdit(&window);  // where Tab goes while completing is off
  chatview::InputMemory memory;
  chatview::InputKeys keys{box,
                           memory,
                           {.choices = [this] { return choices; },
                            .send = [this] { ++sends; },
                            .hint = [this] { ++hints; },
                            .names = [this] { return names; }}};
};

TEST_F(InputKeysBoxTest, EnterGivesTheHintOnceARunWhileOffAndSendsWhileOn) {
  // Three Enters in a row are one run and so give one hint.
  for (int i = 0; i < 3; ++i) QTest::keyClick(&box, Qt::Key_Return);
  EXPECT_EQ(hints, 1);
  EXPECT_EQ(sends, 0);
  choices.enterSends = true;
  QTest::keyClick(&box, Qt::Key_Return);
  QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(sends, 2);
  EXPECT_EQ(hints, 1);
}

TEST_F(InputKeysBoxTest, UpDownAndTabActOnlyWhileChosen) {
  memory.sent.Add(QStringLiteral("earlier"));
  QTest::keyClicks(&box, QStringLiteral("hi z"));
  QTest::keyClick(&box, Qt::Key_Up);
  QTest::keyClick(&box, Qt::Key_Tab);
  EXPECT_EQ(box.text(), QStringLiteral("hi z"));
  EXPECT_TRUE(next.hasFocus());
  choices.recallAndComplete = true;
  // The Tab above moved the focus to the next box, so it is brought back before Tab is tried
  // again.
  box.setFocus();
  QTest::keyClick(&box, Qt::Key_Tab);
  EXPECT_EQ(box.text(), QStringLiteral("hi Zoe"));
  EXPECT_TRUE(box.hasFocus());
  // Up takes the completed "hi Zoe" as the draft, which is why Down restores that and not the "hi
  // z" first typed.
  QTest::keyClick(&box, Qt::Key_Up);
  EXPECT_EQ(box.text(), QStringLiteral("earlier"));
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_EQ(box.text(), QStringLiteral("hi Zoe"));
}

}  // namespace
