/*
 * Drives the lobby's chat log and input box with real key presses, clicks and menu actions, then
 * checks the log text, the clipboard, the sent lines and the opened links. The fixture clears the
 * stored preferences and gives a shown, active lobby the keyboard focus before each test, because
 * the options under test live in a store that outlasts a single lobby. Tests switch an option on
 * in mid-run with Preferences::Write, and the open lobby has to follow it at once. Clock, link
 * opener and sent lines come from the test program, so times and browser failures are set by hand.
 */
#include "LobbyFixture.h"
#include "chat/modText.h"
#include "chatview/ChatLogView.h"
#include "platform/Preferences.h"
#include "ui/ChatLog.h"
#include "ui/PlayerListModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

using Preferences::Flag;

class LobbyChatViewTest : public LobbyTest {
 protected:
  LobbyChatViewTest() {
    // Comes before the first call of lobby(), so the window is built with default preferences
    // whatever an earlier test has stored.
    QSettings().remove(QStringLiteral("Preferences"));
    lobby().show();
    lobby().activateWindow();
    // Focus and key handling need an active window. EXPECT is used because the fatal ASSERT macros
    // cannot be used in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&lobby()));
    box().setFocus();
  }
  // Asks for the lobby on every call, so after a lobby has been unloaded this is the box of the
  // new one, not a dangling reference.
  QLineEdit& box() { return *lobby().txtMsg; }
  QString log() { return modText::ChatText(*lobby().txtChat); }
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&box(), key, modifiers); }
};

// With the option off, Return and the keypad's Enter both leave "hello" in the box, and the two
// presses together give one hint.
TEST_F(LobbyChatViewTest, EnterWhileOffLeavesTheLineAndHintsOnceARun) {
  QTest::keyClicks(&box(), QStringLiteral("hello"));
  press(Qt::Key_Return);
  press(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(box().text(), QStringLiteral("hello"));
  EXPECT_EQ(log().count(QStringLiteral("Enter does not send")), 1);
  EXPECT_TRUE(log().endsWith(
      QStringLiteral("\r\nEnter does not send: press Send, or tick \"Enter sends the line\" under Options, "
                     "Preferences...")));
  // A new lobby in the same run gives no second hint.
  lobby().mnuLogin->trigger();
  // The old window is destroyed only here; the next lobby() builds another with a log of its own.
  // That log lacks the first hint, so a count of 0 below means no second one was given.
  RunDeferredDeletes();
  lobby().show();
  box().setText(QStringLiteral("again"));
  press(Qt::Key_Return);
  EXPECT_EQ(log().count(QStringLiteral("Enter does not send")), 0);
}

// Both keys must act like the button: the box is emptied, the line is sent, and no hint appears.
// The keypad's Enter carries the keypad modifier, which must not stop it from matching.
TEST_F(LobbyChatViewTest, EnterWhileOnSendsAsTheSendButtonDoes) {
  Preferences::Write(Flag::EnterSends, true);
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    box().setText(QStringLiteral("hello"));
    press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_TRUE(box().text().isEmpty()) << key;  // the Send button empties the box
  }
  EXPECT_FALSE(log().contains(QStringLiteral("Enter does not send")));
  // The same line sent twice is expected twice, so repeated lines are not merged.
  EXPECT_EQ(app.program().input.sent.Lines(), (QStringList{QStringLiteral("hello"), QStringLiteral("hello")}));
}

// The two lines are sent while the option is still off and can be recalled once it is on, so sent
// lines are remembered regardless of the option.
TEST_F(LobbyChatViewTest, UpRecallsLinesSentInThisRunAndTabCompletesFromThePlayerList) {
  for (const char* line : {"first", "second"}) {
    box().setText(QString::fromLatin1(line));
    lobby().cmdSend->click();
  }
  press(Qt::Key_Up);
  EXPECT_TRUE(box().text().isEmpty());  // off: Up does nothing here
  Preferences::Write(Flag::RecallAndComplete, true);
  press(Qt::Key_Up);
  EXPECT_EQ(box().text(), QStringLiteral("second"));
  press(Qt::Key_Up);
  EXPECT_EQ(box().text(), QStringLiteral("first"));
  // From "first", one Down goes back to "second" and the next passes the newest line, which leaves
  // the box empty.
  press(Qt::Key_Down);
  press(Qt::Key_Down);
  EXPECT_TRUE(box().text().isEmpty());

  // "z" matches Zed and zara whatever the case, but not amy. The first Tab completes to Zed, the
  // second swaps it for zara, and "hi " before the name stays.
  lobby().players->Replace({QStringLiteral("Zed"), QStringLiteral("amy"), QStringLiteral("zara")});
  QTest::keyClicks(&box(), QStringLiteral("hi z"));
  press(Qt::Key_Tab);
  EXPECT_EQ(box().text(), QStringLiteral("hi Zed"));
  press(Qt::Key_Tab);
  EXPECT_EQ(box().text(), QStringLiteral("hi zara"));
  // Tab normally moves the focus to the next control; while completing it must stay in the box.
  EXPECT_TRUE(box().hasFocus());
}

TEST_F(LobbyChatViewTest, CopyFromTheKeyboardAndFromTheChatMenu) {
  modText::AddChatLine(*lobby().txtChat, QStringLiteral("please copy me"), 7);
  QCoreApplication::processEvents();
  QClipboard& clipboard = *QGuiApplication::clipboard();
  EXPECT_FALSE(lobby().MenuCopyChat->isEnabled());
  EXPECT_EQ(lobby().MenuChat->actions().value(1), lobby().MenuCopyChat);
  // Selects the text by searching for it, which also has to enable the menu's copy entry.
  const auto select = [&] { lobby().txtChat->setTextCursor(lobby().txtChat->find(QStringLiteral("copy me"))); };
  select();
  EXPECT_TRUE(lobby().MenuCopyChat->isEnabled());
  // The clipboard gets another text before each copy, so finding "copy me" afterwards proves that
  // this copy put it there.
  clipboard.setText(QStringLiteral("before"));
  lobby().MenuCopyChat->trigger();
  EXPECT_EQ(clipboard.text(), QStringLiteral("copy me"));
  clipboard.setText(QStringLiteral("before"));
  // Selected afresh, so the shortcut is tested without relying on what the menu's copy did to the
  // selection.
  select();
  QTest::keyClick(lobby().txtChat, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard.text(), QStringLiteral("copy me"));
}

// Only lines added after the option is switched on get a time: "plain" stays bare. 9:05:30 shows
// as 09:05, with a leading zero and no seconds.
TEST_F(LobbyChatViewTest, ShowTimesStartsEachNewLineWithTheTimeAndSaveChatWritesItSo) {
  modText::AddChatLine(*lobby().txtChat, QStringLiteral("plain"), 7);
  QCoreApplication::processEvents();
  Preferences::Write(Flag::ShowTimes, true);
  app.clock->now = QTime(9, 5, 30);
  modText::AddChatLine(*lobby().txtChat, QStringLiteral("stamped"), 7);
  QCoreApplication::processEvents();
  app.clock->now = QTime(21, 40);
  modText::AddChatLine(*lobby().txtChat, QStringLiteral("later"), 7);
  EXPECT_EQ(log(), QStringLiteral("\r\nplain\r\n09:05 stamped\r\n21:40 later"));
  lobby().mnuSave->trigger();
  // In the log a line break comes before each line; the saved file has one more at its end.
  EXPECT_EQ(app.readFile(QStringLiteral("VintrelChat.txt")),
            QByteArray("\r\nplain\r\n09:05 stamped\r\n21:40 later\r\n"));
}

// Server text stays plain: markup shows as typed, and only web addresses open.
TEST_F(LobbyChatViewTest, WebAddressesInChatLinesOpenWhenClickedAndMarkupStaysLiteral) {
  modText::AddChatLine(*lobby().txtChat, QStringLiteral("<b>look</b> https://example.org/p ftp://example.org/f"), 12);
  QCoreApplication::processEvents();
  EXPECT_TRUE(log().endsWith(QStringLiteral("<b>look</b> https://example.org/p ftp://example.org/f")));
  const auto pointAt = [&](const QString& text) {
    const chatview::ChatCursor found = lobby().txtChat->find(text);
    // Three characters into the match puts the point inside the text, not on its edge. cursorRect
    // gives viewport coordinates, which is why the clicks go to the viewport.
    return lobby().txtChat->cursorRect(found.selectionStart() + 3).center();
  };
  // The two clicks that must open nothing come first, so the empty list covers both before the
  // https address adds its single entry.
  QTest::mouseClick(lobby().txtChat->viewport(), Qt::LeftButton, {}, pointAt(QStringLiteral("ftp://")));
  QTest::mouseClick(lobby().txtChat->viewport(), Qt::LeftButton, {}, pointAt(QStringLiteral("look")));
  EXPECT_TRUE(app.links->opened.isEmpty());
  QTest::mouseClick(lobby().txtChat->viewport(), Qt::LeftButton, {}, pointAt(QStringLiteral("https://")));
  EXPECT_EQ(app.links->opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/p"))}));
}

// A click that opens nothing says so in the log, once per click, whether the
// opener fails at once or later; one that opens a browser adds nothing.
TEST_F(LobbyChatViewTest, AnAddressNoBrowserCouldOpenForAddsOneLineSayingSo) {
  modText::AddChatLine(*lobby().txtChat, QStringLiteral("see https://example.org/a%20b?q=1 now"), 12);
  QCoreApplication::processEvents();
  const chatview::ChatCursor found = lobby().txtChat->find(QStringLiteral("https://"));
  // Taken once and used for all three clicks, so the address must stay at this point of the
  // viewport while lines are added below it.
  const QPoint address = lobby().txtChat->cursorRect(found.selectionStart() + 3).center();
  const QString before = log();
  QTest::mouseClick(lobby().txtChat->viewport(), Qt::LeftButton, {}, address);
  ASSERT_EQ(app.links->opened.size(), 1);
  EXPECT_EQ(log(), before);

  app.links->browserStarts = false;
  QTest::mouseClick(lobby().txtChat->viewport(), Qt::LeftButton, {}, address);
  QCoreApplication::processEvents();
  // The failed attempt counts as well: the opener was asked a second time and then reported
  // failure.
  EXPECT_EQ(app.links->opened.size(), 2);
  // The message shows the address as it was written, with %20 left encoded.
  const QString told = before + QStringLiteral("\r\nNo web browser could be opened for https://example.org/a%20b?q=1.");
  EXPECT_EQ(log().toStdString(), told.toStdString());

  // An opener that started and failed later (xdg-open without a browser):
  // the line comes when it says so.
  app.links->answerLater = true;
  QTest::mouseClick(lobby().txtChat->viewport(), Qt::LeftButton, {}, address);
  ASSERT_EQ(app.links->pending.size(), 1);
  EXPECT_EQ(log(), told);
  // Takes the waiting answer out of the list and calls it with false, the opener's late report of
  // failure. Until then the log must stay unchanged.
  app.links->pending.takeFirst()(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(log(), told + QStringLiteral("\r\nNo web browser could be opened for https://example.org/a%20b?q=1."));
}

// Ctrl+F, a search, Escape: typing goes on in the input box.
TEST_F(LobbyChatViewTest, EscapeInTheFindBarGivesTheFocusBackToTheInputBox) {
  modText::AddChatLine(*lobby().txtChat, QStringLiteral("hello there"), 4);
  QCoreApplication::processEvents();
  press(Qt::Key_F, Qt::ControlModifier);
  auto* find = lobby().findChild<QLineEdit*>(QStringLiteral("txtFind"));
  ASSERT_TRUE(find);
  ASSERT_TRUE(find->hasFocus());
  QTest::keyClicks(find, QStringLiteral("there"));
  QTest::keyClick(find, Qt::Key_Escape);
  // keyClicks below delivers to whatever widget it is given, so this check is the one that shows
  // where the focus went.
  EXPECT_TRUE(box().hasFocus());
  // The search had selected "there"; closing the bar must drop that selection.
  EXPECT_FALSE(lobby().txtChat->textCursor().hasSelection());
  QTest::keyClicks(&box(), QStringLiteral("typed"));
  EXPECT_EQ(box().text(), QStringLiteral("typed"));
}

}  // namespace
