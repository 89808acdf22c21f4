/*
 * Checks which chat lines become a desktop notification, by emitting ChatLineReceived and reading
 * the notes that the fake notifier has gathered. The match of a player's name within a line is
 * tried first on its own, then together with the kind of the line, the active window and the
 * Notify preference. The burst test sets the clock and rings the alarm by hand to see many
 * messages gathered into one note. The last test settles where the player's name comes from.
 */
#include "LobbyFixture.h"
#include "data/modTypes.h"
#include "features/AddressedLines.h"
#include "lobby/LobbyEvents.h"
#include "platform/Preferences.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using lobby::ChatKind;

TEST(NamesPlayer, OnlyTheWholeNameInAnyCase) {
  // Punctuation and spaces end a name, while letters, accented ones too, and the underscore carry
  // it on: "(ann)" names ann, "ann_2" does not. The dot in "x.y" stands for itself, so "xzy" is no
  // match, and an empty name matches nothing.
  const struct {
    const char16_t* line;
    const char16_t* name;
    bool named;
  } rows[] = {
      {u"hi ann", u"ann", true},          {u"ANN: over here", u"Ann", true}, {u"(ann)", u"ann", true},
      {u"hi annie", u"ann", false},       {u"joanna", u"ann", false},        {u"ann_2 is here", u"ann", false},
      {u"x.y and xzy", u"x.y", true},     {u"xzy", u"x.y", false},           {u"anything", u"", false},
      {u"\u00e9ann says", u"ann", false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(features::NamesPlayer(QString::fromUtf16(row.line), QString::fromUtf16(row.name)), row.named)
        << QString::fromUtf16(row.line).toStdString();
}

class LobbyNotifyTest : public LobbyTest {
 protected:
  // Until the player's record has a name, the one in the login window counts, so this is what
  // makes "ann" the name to look for.
  LobbyNotifyTest() { windows().frmLogin().txtName->setText(u"Ann"_s); }
  // The tests read the notes right after this call, so the receivers have to do their work within
  // the emit.
  void say(ChatKind kind, const QString& text) { emit lobby::Events().ChatLineReceived(kind, text, 4); }
  void activate() {
    lobby().show();
    lobby().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lobby()));
  }
};

// A private message or the player's name, while the lobby is not the active window.
TEST_F(LobbyNotifyTest, APrivateMessageOrTheNameWhileTheLobbyIsInactiveNotifies) {
  lobby().show();
  // Without this precondition the rows that expect a note would fail for the wrong reason, as an
  // active lobby stays silent.
  ASSERT_FALSE(lobby().isActiveWindow());
  const struct {
    ChatKind kind;
    QString text;
    QString title;  // empty: no notification
  } rows[] = {
      {ChatKind::Private, u"bob: psst"_s, u"Private message"_s},
      {ChatKind::Say, u"bob: hello ann"_s, u"You were named in the lobby"_s},
      {ChatKind::Broadcast, u"ANN, come here"_s, u"You were named in the lobby"_s},
      {ChatKind::Say, u"bob: hello annie"_s, {}},
      {ChatKind::Say, u"bob: hello"_s, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text.toStdString());
    // Cleared for each row, so that the size of 1 below counts this row's note alone.
    app.notifier->notes.clear();
    say(row.kind, row.text);
    if (row.title.isEmpty()) {
      EXPECT_TRUE(app.notifier->notes.isEmpty());
      continue;
    }
    ASSERT_EQ(app.notifier->notes.size(), 1);
    EXPECT_EQ(app.notifier->notes[0].window, &lobby());
    EXPECT_EQ(app.notifier->notes[0].title, row.title);
    EXPECT_EQ(app.notifier->notes[0].body, row.text);
  }
}

TEST_F(LobbyNotifyTest, NothingWhileTheLobbyIsActiveOrWithThePreferenceOff) {
  activate();
  say(ChatKind::Private, u"bob: psst"_s);
  say(ChatKind::Say, u"bob: hi ann"_s);
  EXPECT_TRUE(app.notifier->notes.isEmpty());
  // A second window takes the activation away, so from here on only the preference can keep the
  // lobby silent. It is deleted by the close at the end.
  auto* other = new QWidget;  // the user turns to another window
  other->setAttribute(Qt::WA_DeleteOnClose);
  other->show();
  other->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(other));
  Preferences::Write(Preferences::Flag::Notify, false);
  say(ChatKind::Private, u"bob: psst"_s);
  EXPECT_TRUE(app.notifier->notes.isEmpty());
  // The flag is changed between two lines with nothing reloaded, so it has to be looked up anew
  // for each line. The size of 1 below is this last message alone.
  Preferences::Write(Preferences::Flag::Notify, true);
  say(ChatKind::Private, u"bob: psst"_s);
  EXPECT_EQ(app.notifier->notes.size(), 1);
  other->close();
}

// A burst of 2,000 private messages from one sender: one notification at
// once, and ten seconds later one in its place with the count.
class NotifyBurstTest : public testing::Test {
 protected:
  // A program of its own in place of LobbyTest's, because the ticks here must move only when the
  // test moves them.
  ui::frmMain& lobby() { return app.program().windows().frmMain(); }
  void say(ChatKind kind, const QString& text) { emit lobby::Events().ChatLineReceived(kind, text, 4); }
  TestProgram app{{.realTicks = false}};
};

TEST_F(NotifyBurstTest, ABurstOfPrivateMessagesNotifiesOnceAndThenCountsThem) {
  lobby().show();
  ASSERT_FALSE(lobby().isActiveWindow());
  for (int i = 0; i < 2000; ++i) say(ChatKind::Private, u"bob whispers: <b>%1</b>"_s.arg(i));
  // Message 0 is shown at once; the other 1,999 are held back for the alarm.
  ASSERT_EQ(app.notifier->notes.size(), 1);
  EXPECT_EQ(app.notifier->notes[0].body, u"bob whispers: <b>0</b>"_s);  // the notifier escapes it
  ASSERT_FALSE(app.alarms.isEmpty());
  FakeAlarm& held = *app.alarms.last();
  EXPECT_EQ(held.delay, 10000);
  // The clock goes forward before the alarm rings, so that both agree that ten seconds have
  // passed.
  app.ticks->now += 10000;
  held.Ring();
  ASSERT_EQ(app.notifier->notes.size(), 2);
  // The count takes in the message already shown: 1 + 1,999 = 2,000. The equal tag is what lets
  // this note take the place of the first.
  EXPECT_EQ(app.notifier->notes[1].body, u"2000 new private messages from bob"_s);
  EXPECT_EQ(app.notifier->notes[1].tag, app.notifier->notes[0].tag);
  // A delay of -1 is an alarm that is not set: with nothing new held back, no further note is due.
  EXPECT_EQ(held.delay, -1);
}

// The name in the player's record once the login filled it, before the login window's.
TEST_F(LobbyNotifyTest, TheLocalPlayersRecordNamesThePlayerOnceFilled) {
  EXPECT_EQ(features::LocalPlayerName(), u"Ann"_s);
  modTypes::state().LocalPlayer.SetName(u"Bea"_s);
  EXPECT_EQ(features::LocalPlayerName(), u"Bea"_s);
  lobby().show();
  say(ChatKind::Say, u"hi ann"_s);
  say(ChatKind::Say, u"hi bea"_s);
  // "hi ann" no longer counts once the record says Bea, although the login window still holds Ann.
  ASSERT_EQ(app.notifier->notes.size(), 1);
  EXPECT_EQ(app.notifier->notes[0].body, u"hi bea"_s);
}

}  // namespace
