/*
 * Follows preferences from their stored text to the window that edits them and the chat log that
 * obeys them. The store tests write raw settings and check how they are read back, including
 * malformed values. The window tests open the preferences window, mostly through the lobby's menu
 * item, and check that a choice reaches the store, the signals and the open lobby at once. The
 * settings outlive a single test, so each one clears the group first, in its body or through the
 * fixture's constructor.
 */
#include "chatview/ChatLogView.h"
#include "LobbyFixture.h"
#include "core/BuildSettings.h"
#include "platform/Preferences.h"
#include "ui/ChatLog.h"
#include "ui/frmLogin.h"
#include "ui/frmPreferences.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>

namespace {

using Preferences::Flag;

// Every test starts from no stored preference, even beside others in one process.
void ForgetPreferences() { QSettings().remove(QStringLiteral("Preferences")); }

// Reads the raw value past the Preferences functions, so a test can check the text that was
// written and not just that writing and reading agree.
QVariant Stored(const char* key) { return QSettings().value(QStringLiteral("Preferences/") + QLatin1String(key)); }

// Each on/off key: its default, and what a stored text makes of it.
TEST(PreferencesStore, FlagsReadTheirStoredValueOrTheirDefault) {
  ForgetPreferences();
  const struct {
    Flag flag;
    const char* key;
    bool byDefault;
  } rows[] = {{Flag::EnterSends, "EnterSends", false},
              {Flag::RecallAndComplete, "RecallAndComplete", false},
              {Flag::ShowTimes, "ShowTimes", false},
              {Flag::ShowPresence, "ShowPresence", false},
              {Flag::Reconnect, "Reconnect", false},
              {Flag::Notify, "Notify", true},
              {Flag::AnnounceChat, "AnnounceChat", true},
              {Flag::SecureConnection, "SecureConnection", BuildSettings::kServerTls}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    QSettings store;
    store.remove(QStringLiteral("Preferences/") + QLatin1String(row.key));
    EXPECT_EQ(Preferences::Read(row.flag), row.byDefault);
    // Spaces around the digit are ignored, and a text that is neither 1 nor 0 counts as no choice.
    // So "yes" reads as true for Notify and as false for EnterSends.
    for (const auto& [text, on] : {std::pair{"1", true}, {"0", false}, {" 1 ", true}, {"yes", row.byDefault}}) {
      store.setValue(QStringLiteral("Preferences/") + QLatin1String(row.key), QString::fromLatin1(text));
      store.sync();
      EXPECT_EQ(Preferences::Read(row.flag), on) << text;
    }
    // Writing the opposite of the default proves that the stored text came from this call: Notify,
    // on by default, must end up as "0".
    Preferences::Write(row.flag, !row.byDefault);
    EXPECT_EQ(Stored(row.key), row.byDefault ? QStringLiteral("0") : QStringLiteral("1"));
  }
}

// The store does not judge the value: "AB:CD" comes back unchanged. Making sense of it for display
// is tested with the window below.
TEST(PreferencesStore, TheTrustedServerCertificateIsKeptAsGiven) {
  ForgetPreferences();
  EXPECT_EQ(Preferences::ServerCertificate(), QString());
  Preferences::SetServerCertificate(QStringLiteral("AB:CD"));
  EXPECT_EQ(Stored("ServerCertificate"), QStringLiteral("AB:CD"));
  EXPECT_EQ(Preferences::ServerCertificate(), QStringLiteral("AB:CD"));
}

// A value that cannot be used reads like one that was never stored: 0 lines, or no geometry. For
// the line count that covers a negative number as well as text that is no number.
TEST(PreferencesStore, ScrollbackLinesAndLobbyGeometryRoundTripAndIgnoreNonsense) {
  ForgetPreferences();
  EXPECT_EQ(Preferences::ScrollbackLines(), 0);
  Preferences::SetScrollbackLines(200000);
  EXPECT_EQ(Stored("ScrollbackLines"), QStringLiteral("200000"));
  EXPECT_EQ(Preferences::ScrollbackLines(), 200000);
  for (const char* nonsense : {"-5", "many", ""}) {
    QSettings().setValue(QStringLiteral("Preferences/ScrollbackLines"), QString::fromLatin1(nonsense));
    EXPECT_EQ(Preferences::ScrollbackLines(), 0) << nonsense;
  }
  EXPECT_EQ(Preferences::LobbyGeometry(), std::nullopt);
  // The negative left edge must survive, since a window may lie partly off the screen or on a
  // monitor to the left.
  Preferences::SetLobbyGeometry(QRect(-20, 30, 700, 500));
  EXPECT_EQ(Preferences::LobbyGeometry(), QRect(-20, 30, 700, 500));
  // Exactly four numbers are needed, so three or five are refused, as are letters. "1,2,0,4" has
  // the right form but is refused for its zero.
  for (const char* nonsense : {"1,2,3", "1,2,0,4", "a,b,c,d", "1,2,3,4,5"}) {
    QSettings().setValue(QStringLiteral("Preferences/LobbyGeometry"), QString::fromLatin1(nonsense));
    EXPECT_EQ(Preferences::LobbyGeometry(), std::nullopt) << nonsense;
  }
}

class PreferencesWindowTest : public LobbyTest {
 protected:
  // The base fixture is constructed before this body runs, so the preferences are cleared after it
  // and before the test's own steps.
  PreferencesWindowTest() { ForgetPreferences(); }
  // Goes through the menu item as a user would, then looks the window up. If the window is already
  // open, the same one is returned.
  ui::frmPreferences& open() {
    lobby().mnuPreferences->trigger();
    return *windows().Find<ui::frmPreferences>();
  }
  // Finds the box by its Qt object name. The result is dereferenced unchecked, so a name in a test
  // table must match the window's exactly.
  QCheckBox& box(ui::frmPreferences& window, const char* name) {
    return *window.findChild<QCheckBox*>(QString::fromLatin1(name));
  }
};

TEST_F(PreferencesWindowTest, TheOptionsItemOpensTheOneWindowShowingWhatIsStored) {
  Preferences::Write(Flag::RecallAndComplete, true);
  Preferences::SetScrollbackLines(500);
  ui::frmPreferences& window = open();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(box(window, "chkEnterSends").isChecked());
  EXPECT_TRUE(box(window, "chkRecallAndComplete").isChecked());
  EXPECT_EQ(window.spnScrollbackLines->value(), 500);
  // Compares addresses: triggering the item again must return the existing window, not build a
  // second one.
  EXPECT_EQ(&open(), &window);
  window.cmdClose->click();
  // The closed window goes away through a deferred delete, so it can still be found until those
  // are run. The reference above must not be used after this.
  RunDeferredDeletes();
  EXPECT_EQ(windows().Find<ui::frmPreferences>(), nullptr);
}

TEST_F(PreferencesWindowTest, EachChoiceIsStoredAndAnnouncedTheMomentItIsMade) {
  ui::frmPreferences& window = open();
  QSignalSpy flags(&window, &ui::frmPreferences::FlagChanged);
  QSignalSpy lines(&window, &ui::frmPreferences::ScrollbackLinesChanged);
  const struct {
    const char* name;
    Flag flag;
    bool byDefault;
  } rows[] = {{"chkEnterSends", Flag::EnterSends, false},
              {"chkRecallAndComplete", Flag::RecallAndComplete, false},
              {"chkShowTimes", Flag::ShowTimes, false},
              {"chkShowPresence", Flag::ShowPresence, false},
              {"chkReconnect", Flag::Reconnect, false},
              {"chkNotify", Flag::Notify, true},
              {"chkAnnounceChat", Flag::AnnounceChat, true},
              {"chkSecureConnection", Flag::SecureConnection, BuildSettings::kServerTls}};
  // Each box is clicked away from its default and back, leaving the store as it was for the next
  // row. The first signal is taken out and checked, and the second is cleared, so the count of 1
  // holds in every round.
  for (const auto& [name, flag, byDefault] : rows) {
    EXPECT_EQ(box(window, name).isChecked(), byDefault) << name;
    box(window, name).click();
    EXPECT_EQ(Preferences::Read(flag), !byDefault) << name;
    ASSERT_EQ(flags.size(), 1);
    EXPECT_EQ(flags.takeFirst(), (QVariantList{QVariant::fromValue(flag), !byDefault}));
    box(window, name).click();
    EXPECT_EQ(Preferences::Read(flag), byDefault) << name;
    flags.clear();
  }
  window.spnScrollbackLines->setValue(3);
  EXPECT_EQ(Preferences::ScrollbackLines(), 3);
  EXPECT_EQ(lines.size(), 1);
}

// The lobby's log keeps only as many lines as chosen, from the moment of the choice.
TEST_F(PreferencesWindowTest, ChatLinesKeptHoldForTheOpenLobbyAtOnce) {
  const auto add = [&](const QString& line) {
    modText::AddChatLine(*lobby().txtChat, line, 7);
    // Lines are handled in bursts that end when events are processed, so running the loop after
    // each line makes it a burst of its own.
    QCoreApplication::processEvents();  // the end of the burst
  };
  for (int i = 0; i < 10; ++i) add(QString::number(i));
  // Lowering the limit trims lines already in the log: of 0 to 9, the last four stay. The next
  // line then pushes out 6.
  open().spnScrollbackLines->setValue(4);
  EXPECT_EQ(modText::ChatText(*lobby().txtChat), QStringLiteral("6\r\n7\r\n8\r\n9"));
  add(QStringLiteral("new"));
  EXPECT_EQ(modText::ChatText(*lobby().txtChat), QStringLiteral("7\r\n8\r\n9\r\nnew"));
  lobby().mnuSave->trigger();  // Save Chat saves what the log holds
  // The file ends its last line with a line break, which ChatText() leaves out.
  EXPECT_EQ(app.readFile(QStringLiteral("VintrelChat.txt")), QByteArray("7\r\n8\r\n9\r\nnew\r\n"));
  // Zero lifts the limit, so the ten new lines join the four kept ones and make 14.
  windows().Find<ui::frmPreferences>()->spnScrollbackLines->setValue(0);
  for (int i = 0; i < 10; ++i) add(QString::number(i));
  EXPECT_EQ(lobby().txtChat->LineCount(), 14);
}

// The pinned certificate as stored: a fingerprint in two halves, what a
// user wrote that is none as written (so it can be seen and forgotten), and
// Forget, which only something pinned enables.
TEST_F(PreferencesWindowTest, ShowsThePinnedCertificateAndForgetsIt) {
  // The pin has 4 + 26 + 2 = 32 pairs. It is shown in capitals as two lines of 16: 4 + 11 + 1
  // pairs, then 14 + 2.
  const QString pin = QStringLiteral("69:6b:68:7c:") + QStringLiteral("00:").repeated(26) + QStringLiteral("94:BD");
  const struct {
    QString stored;
    QString shown;
  } rows[] = {
      {QString(), QStringLiteral("none")},
      {pin, QStringLiteral("69:6B:68:7C:") + QStringLiteral("00:").repeated(11) + QStringLiteral("00\n") +
                QStringLiteral("00:").repeated(14) + QStringLiteral("94:BD")},
      {QStringLiteral("not a fingerprint"), QStringLiteral("not a fingerprint")},
  };
  for (const auto& row : rows) {
    Preferences::SetServerCertificate(row.stored);
    ui::frmPreferences& window = open();
    EXPECT_EQ(window.lblServerCertificate->text(), row.shown);
    EXPECT_EQ(window.cmdForgetCertificate->isEnabled(), !row.stored.isEmpty());
    // Forgetting must clear the store and refresh the open window together, down to disabling its
    // own button.
    if (!row.stored.isEmpty()) {
      window.cmdForgetCertificate->click();
      EXPECT_EQ(Preferences::ServerCertificate(), QString());
      EXPECT_EQ(window.lblServerCertificate->text(), QStringLiteral("none"));
      EXPECT_FALSE(window.cmdForgetCertificate->isEnabled());
    }
    window.cmdClose->click();
    // Finishing the deletion here means that the next row's value is read by a newly built window.
    RunDeferredDeletes();
  }
}

// Opened from the login window, with no lobby shown, the window still
// changes what the lobby keeps.
TEST_F(PreferencesWindowTest, TheLoginWindowsButtonOpensTheSameWindow) {
  for (int i = 0; i < 5; ++i) modText::AddChatLine(*lobby().txtChat, QString::number(i), 7);
  QCoreApplication::processEvents();
  lobby().hide();
  windows().frmLogin().show();
  windows().frmLogin().cmdPreferences->click();
  ui::frmPreferences* window = windows().Find<ui::frmPreferences>();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  // The menu action still works while the lobby is hidden, and must find the window that the login
  // button opened.
  EXPECT_EQ(&open(), window);
  window->spnScrollbackLines->setValue(2);
  EXPECT_EQ(modText::ChatText(*lobby().txtChat), QStringLiteral("3\r\n4"));
}

// A new lobby keeps as many lines as stored.
TEST_F(PreferencesWindowTest, ANewLobbyKeepsTheStoredNumberOfLines) {
  // Stored before the test first asks for the lobby, and no preferences window is opened, so the
  // limit has to come from the store. The three lines arrive in one burst, and "a" is dropped.
  Preferences::SetScrollbackLines(2);
  for (const char* line : {"a", "b", "c"}) modText::AddChatLine(*lobby().txtChat, QString::fromLatin1(line), 7);
  QCoreApplication::processEvents();
  EXPECT_EQ(modText::ChatText(*lobby().txtChat), QStringLiteral("b\r\nc"));
}

}  // namespace
