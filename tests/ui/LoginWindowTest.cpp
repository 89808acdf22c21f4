// The login window: its load step, its controls and handlers, its close box.
#include "KeyboardOrder.h"
#include "data/ModINI.h"
#include "features/Reconnect.h"
#include "lobby/LobbyEvents.h"
#include "net/modClientTCP.h"
#include "platform/DataProtection.h"
#include "platform/Installed.h"
#include "platform/Preferences.h"
#include "platform/Socket.h"
#include "support/CaseLabel.h"
#include "support/TestProgram.h"
#include "ui/Windows.h"
#include "ui/frmAccount.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"
#include "ui/frmSendGetData.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Goes through the running Program, so each test makes its TestProgram before the first call. The
// login window is made and loaded by the first frmLogin(), so whatever the load should find must
// be in config.ini before that.
ui::Windows& windows() { return Program::Instance().windows(); }

QString config(const TestProgram& test) { return test.file(QStringLiteral("config.ini")); }
// This and writeKey work on the [Remember] section alone.
QString readKey(const TestProgram& test, const char* key) { return test.configValue("Remember", key); }
void writeKey(const TestProgram& test, const char* key, const QString& value) {
  test.setConfigValue("Remember", key, value);
}

// The keys of the [Remember] section in the order the file holds them.
QStringList rememberKeys(const TestProgram& test) {
  // Lines are trimmed after the split, so files with CR LF and with LF alone read the same. Any
  // other section header turns inSection off again, and a file without the section gives an empty
  // list.
  QStringList keys;
  bool inSection = false;
  for (const QByteArray& line : test.readFile(QStringLiteral("config.ini")).split('\n')) {
    const QString text = QString::fromLatin1(line).trimmed();
    if (text.startsWith(u'['))
      inSection = text == u"[Remember]";
    else if (inSection && text.contains(u'='))
      keys << text.section(u'=', 0, 0);
  }
  return keys;
}

// The first strings are what config.ini holds before the load, the shown ones what the window must
// then display.
struct LoadCase {
  const char* label;
  const char *remember, *name, *password;
  bool protect;  // store the password protected, else in clear as an older file has it
  const char *shownName, *shownPassword;
  bool rememberChecked;
};
// GoogleTest finds this overload through the type's namespace, so it must stay beside the struct;
// failures then print the label instead of the raw bytes.
void PrintTo(const LoadCase& row, std::ostream* out) { *out << row.label; }

class LoginLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(LoginLoad, RestoresTheRememberedLogin) {
  const LoadCase& row = GetParam();
  TestProgram test;
  const QString password = QString::fromLatin1(row.password);
  // The keys are written before frmLogin() is called below; written afterwards they would have no
  // effect on the window.
  writeKey(test, "Remember", QString::fromLatin1(row.remember));
  writeKey(test, "Name", QString::fromLatin1(row.name));
  if (row.protect)
    ModINI::WriteRememberedPassword(password, config(test));
  else
    writeKey(test, "Password", password);

  const ui::frmLogin& login = windows().frmLogin();
  // The name is compared with its outer spaces, so " ann " must come back untrimmed.
  EXPECT_EQ(login.txtName->text(), QString::fromLatin1(row.shownName));
  EXPECT_EQ(login.txtPass->text(), QString::fromLatin1(row.shownPassword));
  EXPECT_EQ(login.chkRemember->isChecked(), row.rememberChecked);
  // Typing enables the button only while there is a password, but a remembered login enables it on
  // load: the EmptyPassword row has "" in the box and the button on.
  EXPECT_EQ(login.cmdLogin->isEnabled(), row.rememberChecked);  // even with an empty password
  // No row writes AutoLogin, so a remembered login by itself must not switch it on, though the box
  // can be used.
  EXPECT_FALSE(login.chkAutoLogin->isChecked());
  EXPECT_TRUE(login.chkAutoLogin->isEnabled());
  EXPECT_FALSE(login.isVisible());
}

// "yes" is not a number and counts as off, like "0". In both rows a name and a password are
// stored, and still both boxes must stay empty.
INSTANTIATE_TEST_SUITE_P(Remember, LoginLoad,
                         testing::Values(LoadCase{"Protected", "1", " ann ", "s3 cret", true, " ann ", "s3 cret", true},
                                         LoadCase{"EmptyPassword", "1", "ann", "", true, "ann", "", true},
                                         LoadCase{"ClearPasswordFromOlderFile", "1", "ann", "old", false, "ann", "old",
                                                  true},
                                         LoadCase{"Off", "0", "ann", "pw", true, "", "", false},
                                         LoadCase{"NotANumber", "yes", "ann", "pw", true, "", "", false}),
                         CaseLabel());

// Auto-login goes ahead only with a password that could be read; one
// protected for another user or under a lost key would log in with nothing.
TEST(LoginWindow, AutoLoginWaitsForAPasswordThatCannotBeRead) {
  const struct {
    const char* what;
    bool readable;
  } cases[] = {{"readable", true}, {"protected under another key", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // No server listens, so the attempt started by the load in the readable case ends in failure,
    // and it does so on the fake clock.
    TestProgram test({.writeConfig = true, .realTicks = false, .serverListening = false});
    test.ticks->step = 500;
    writeKey(test, "Remember", QStringLiteral("1"));
    writeKey(test, "Name", QStringLiteral("ann"));
    writeKey(test, "AutoLogin", QStringLiteral("1"));
    // The unreadable value has the prefix and the Base64 form of a protected password but was not
    // made with this program's key, so reading it has to fail.
    if (c.readable)
      ModINI::WriteRememberedPassword(QStringLiteral("pw"), config(test));
    else
      writeKey(test, "Password", QStringLiteral("vp1:") + QString::fromLatin1(QByteArray(48, 'k').toBase64()));

    const ui::frmLogin& login = windows().frmLogin();
    // The status window exists only once a login has begun, so finding it tells whether auto-login
    // went ahead.
    EXPECT_EQ(windows().Find<ui::frmSendGetData>() != nullptr, c.readable);  // the transaction's status window
    EXPECT_EQ(login.txtName->text(), QStringLiteral("ann"));
    // When reading fails the box stays empty instead of showing the stored text, and the
    // placeholder below carries a message in its place. The name is restored either way.
    EXPECT_EQ(login.txtPass->text(), c.readable ? QStringLiteral("pw") : QString());
    EXPECT_EQ(login.txtPass->placeholderText().isEmpty(), c.readable);
  }
}

// The login writes config.ini once; when the password cannot be protected
// the stored one stays, and one box says it was not remembered.
TEST(LoginWindow, APasswordThatCannotBeProtectedKeepsTheStoredOneAndSaysSo) {
  TestProgram test({.writeConfig = true, .realTicks = false, .serverListening = false});
  test.ticks->step = 500;
  // A first password is stored while protecting still works, so that there is something to be
  // kept.
  ASSERT_TRUE(ModINI::WriteRememberedPassword(QStringLiteral("old"), config(test)));
  // This is the value as the file holds it, so the later comparison also notices a password that
  // was protected again.
  const QString stored = readKey(test, "Password");
  QFile::remove(DataProtection::KeyPath());
  // A directory at the key's path makes the failure certain: no file can be created under a name
  // that a directory has.
  ASSERT_TRUE(QDir().mkpath(DataProtection::KeyPath()));  // no key can be written there
  ui::frmLogin& login = windows().frmLogin();
  login.txtName->setText(QStringLiteral("bob"));
  login.txtPass->setText(QStringLiteral("new"));
  login.chkRemember->setChecked(true);
  login.cmdLogin->click();
  EXPECT_EQ(readKey(test, "Password"), stored);
  // Only the password is held back; the other values of the login are still written.
  EXPECT_EQ(readKey(test, "Name"), QStringLiteral("bob"));
  // The failed login brings a box of its own, so the boxes are counted by how their text begins
  // rather than by the length of the list.
  qsizetype told = 0;
  for (const auto& box : test.dialogs->boxes)
    told += box.text.startsWith(QStringLiteral("Your password could not be remembered"));
  EXPECT_EQ(told, 1);
  // The directory would otherwise stay in the key's place and make protecting fail for later
  // tests.
  QDir(DataProtection::KeyPath()).removeRecursively();
}

TEST(LoginWindow, MasksThePasswordAndKeepsItsKeyboardOrder) {
  TestProgram test;
  ui::frmLogin& login = windows().frmLogin();
  EXPECT_EQ(login.windowTitle(), QStringLiteral("Login - Vintrel"));
  EXPECT_EQ(login.txtPass->echoMode(), QLineEdit::Password);
  // QLineEdit takes its mask character from the style, so the style is asked, with the password
  // box as the widget in question.
  EXPECT_EQ(login.txtPass->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, login.txtPass), u'*');
  EXPECT_TRUE(login.cmdLogin->isDefault());

  // The walk starts at the name box and lists object names, so renaming a control changes this
  // result as much as moving it in the tab order.
  EXPECT_EQ(KeyboardOrder(login.txtName),
            (QStringList{QStringLiteral("txtName"), QStringLiteral("txtPass"), QStringLiteral("cmdLogin"),
                         QStringLiteral("cmdExit"), QStringLiteral("cmdAccount"), QStringLiteral("chkRemember"),
                         QStringLiteral("chkAutoLogin"), QStringLiteral("cmdPreferences")}));
}

// The way to Preferences is an addition: every control of the window's own
// keeps its place and size, and the window its size, with it or without it.
TEST(LoginWindow, ThePreferencesButtonMovesNoControlOfTheWindow) {
  TestProgram test;
  ui::frmLogin& login = windows().frmLogin();
  // Shown first, so that the layout has given the controls their places before they are noted
  // down.
  login.show();
  // Each control becomes one line of text, its name, position and size, so a failed comparison
  // names the control that moved.
  const auto places = [&login] {
    QStringList seen;
    for (QWidget* control : std::initializer_list<QWidget*>{
             login.Label1, login.txtName, login.Label2, login.txtPass, login.cmdLogin, login.cmdExit,
             login.chkRemember, login.chkAutoLogin, login.Line1, login.Label3, login.cmdAccount})
      seen << control->objectName() + u' ' + QString::number(control->x()) + u',' + QString::number(control->y()) +
                  u' ' + QString::number(control->width()) + u'x' + QString::number(control->height());
    return seen;
  };
  const QStringList with = places();
  const QSize size = login.size();
  EXPECT_TRUE(login.cmdPreferences->isVisible());
  EXPECT_EQ(login.cmdPreferences->shortcut(), QKeySequence(Qt::ALT | Qt::Key_P));
  login.cmdPreferences->hide();
  // Hiding a widget only marks the layout as out of date; the new places come with a later event.
  // Without this call the old places would be compared with themselves.
  login.layout()->activate();
  EXPECT_EQ(places(), with);
  EXPECT_EQ(login.size(), size);
}

TEST(LoginWindow, PasswordEnablesLoginAndEnterPressesIt) {
  TestProgram test;
  ui::frmLogin& login = windows().frmLogin();
  // The window has a default button, so Enter in a box presses it, but only if it is enabled.
  QTest::keyClick(login.txtName, Qt::Key_Return);  // Login disabled: nothing happens
  EXPECT_EQ(windows().Find<ui::frmSendGetData>(), nullptr);

  // One character on and the same one off again: the button follows the password box at each
  // change, and the name plays no part, being empty here.
  QTest::keyClicks(login.txtPass, QStringLiteral("p"));
  EXPECT_TRUE(login.cmdLogin->isEnabled());
  QTest::keyClick(login.txtPass, Qt::Key_Backspace);
  EXPECT_FALSE(login.cmdLogin->isEnabled());

  QTest::keyClicks(login.txtName, QStringLiteral("bob"));
  QTest::keyClicks(login.txtPass, QStringLiteral("pw"));
  // The keypad's Enter is a key code of its own, apart from Return, and must press the button from
  // the name box as well.
  QTest::keyClick(login.txtName, Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_NE(windows().Find<ui::frmSendGetData>(), nullptr);
  // Three bytes are the length of "bob": the bare name is the first thing the client sends.
  EXPECT_TRUE(test.peer.waitForReceived(3));
  EXPECT_TRUE(test.peer.received().startsWith("bob"));
}

TEST(LoginWindow, UncheckingRememberUnchecksAndDisablesAutoLogin) {
  TestProgram test;
  ui::frmLogin& login = windows().frmLogin();
  // click() is used as a user would do it, and it flips the state: on, then Auto-login on, then
  // Remember off again.
  login.chkRemember->click();
  login.chkAutoLogin->click();
  ASSERT_TRUE(login.chkAutoLogin->isChecked());
  login.chkRemember->click();
  EXPECT_FALSE(login.chkAutoLogin->isChecked());
  EXPECT_FALSE(login.chkAutoLogin->isEnabled());
  // Checking Remember again makes Auto-login available but does not bring back its earlier check
  // mark.
  login.chkRemember->click();
  EXPECT_TRUE(login.chkAutoLogin->isEnabled());
  EXPECT_FALSE(login.chkAutoLogin->isChecked());
}

struct WriteCase {
  const char* label;
  bool remember, autoLogin;
  QStringList keys;  // as written, in order, into a file without the section
  QString name, autoLoginValue;
};
void PrintTo(const WriteCase& row, std::ostream* out) { *out << row.label; }

class LoginWrites : public testing::TestWithParam<WriteCase> {};

// A failed login writes all the same, after its box has been closed.
TEST_P(LoginWrites, AfterTheTransactionInOrder) {
  const WriteCase& row = GetParam();
  // The program starts without a config.ini of the test's making, so each key found later was
  // written by this login.
  TestProgram test({.writeConfig = false, .realTicks = false, .serverListening = false});
  test.ticks->step = 500;
  ui::frmLogin& login = windows().frmLogin();
  login.txtName->setText(QStringLiteral("bob "));
  login.txtPass->setText(QStringLiteral("pw"));
  login.chkRemember->setChecked(row.remember);
  login.chkAutoLogin->setChecked(row.autoLogin);
  // The placeholder keeps the list from being empty until a box opens. The check below therefore
  // passes only if a box did open and no key had been written by then.
  QStringList keysDuringBox = {QStringLiteral("not asked")};
  test.dialogs->onOpen = [&](const ScriptedDialogs::Box&) { keysDuringBox = rememberKeys(test); };
  login.cmdLogin->click();

  EXPECT_TRUE(keysDuringBox.isEmpty());
  EXPECT_EQ(rememberKeys(test), row.keys);
  EXPECT_EQ(readKey(test, "Remember"), row.remember ? QStringLiteral("1") : QStringLiteral("0"));
  EXPECT_EQ(readKey(test, "Name"), row.name);
  // With Remember off the Password key is still written, but nothing can be read back from it.
  EXPECT_EQ(ModINI::ReadRememberedPassword(config(test)), row.remember ? QStringLiteral("pw") : QString());
  if (row.remember) {
    EXPECT_NE(readKey(test, "Password"), QStringLiteral("pw"));  // never in clear
  }
  EXPECT_EQ(readKey(test, "AutoLogin"), row.autoLoginValue);
}

// The order is part of the expectation: the list is compared with the keys as they stand in the
// file.
const QStringList kAllKeys = {QStringLiteral("Remember"), QStringLiteral("Name"), QStringLiteral("Password"),
                              QStringLiteral("AutoLogin")};

// In the Off row AutoLogin is missing from the keys, not written as "0", so the expected value is
// an empty string. The trailing space of "bob " is kept in the other two rows.
INSTANTIATE_TEST_SUITE_P(
    Remember, LoginWrites,
    testing::Values(WriteCase{"WithAutoLogin", true, true, kAllKeys, QStringLiteral("bob "), QStringLiteral("1")},
                    WriteCase{"WithoutAutoLogin", true, false, kAllKeys, QStringLiteral("bob "), QStringLiteral("0")},
                    WriteCase{"Off",
                              false,
                              false,
                              {QStringLiteral("Remember"), QStringLiteral("Name"), QStringLiteral("Password")},
                              QString(),
                              QString()}),
    CaseLabel());

TEST(LoginWindow, RememberedLoginComesBackInClearOnTheNextLoad) {
  TestProgram test;
  ui::frmLogin& first = windows().frmLogin();
  first.txtName->setText(QStringLiteral("bob "));
  first.txtPass->setText(QStringLiteral("pw"));
  first.chkRemember->setChecked(true);
  first.cmdLogin->click();
  // Unload takes the window off the list, and the deferred deletes then destroy it. Only after
  // that does frmLogin() make a new window that loads from config.ini; the reference to the first
  // must not be used any more.
  windows().Unload(first);
  RunDeferredDeletes();

  const ui::frmLogin& next = windows().frmLogin();
  EXPECT_EQ(next.txtName->text(), QStringLiteral("bob "));
  EXPECT_EQ(next.txtPass->text(), QStringLiteral("pw"));
  EXPECT_TRUE(next.chkRemember->isChecked());
  EXPECT_FALSE(next.chkAutoLogin->isChecked());
}

TEST(LoginWindow, RememberUncheckedKeepsAutoLogin) {
  TestProgram test;
  // Set before the window is made, so that the load sees the 1 and has to pass over it because
  // Remember is off.
  writeKey(test, "AutoLogin", QStringLiteral("1"));
  ui::frmLogin& login = windows().frmLogin();  // loads with Remember 0: no auto-login
  // A password is needed here, since a click on the disabled button would do nothing and the check
  // below would prove nothing.
  login.txtPass->setText(QStringLiteral("pw"));
  login.cmdLogin->click();
  EXPECT_EQ(readKey(test, "Remember"), QStringLiteral("0"));
  // With Remember off the login leaves this key as it found it, so the earlier choice is still in
  // the file.
  EXPECT_EQ(readKey(test, "AutoLogin"), QStringLiteral("1"));
}

struct CloseCase {
  const char* label;
  bool lobbyShown;
  int programEnds;
};
void PrintTo(const CloseCase& row, std::ostream* out) { *out << row.label; }

class LoginCloseBox : public testing::TestWithParam<CloseCase> {};

TEST_P(LoginCloseBox, RunsTheTeardownThenEndsWithNothingLeftOnScreen) {
  TestProgram test;
  // Connected on purpose: the closed socket below can then only come from the teardown.
  ASSERT_TRUE(modClientTCP::ConnectToServer());
  ui::frmLogin& login = windows().frmLogin();
  login.show();
  // frmMain() makes the lobby in both cases; the row decides only whether it is on screen when the
  // login window closes.
  windows().frmMain().setVisible(GetParam().lobbyShown);
  const auto commandsBefore = test.program().platform().media->Commands().size();
  login.close();

  // The window has left the list by now, so the checks from here on go through windows() and the
  // test's own objects and not through the login reference.
  EXPECT_EQ(windows().Find<ui::frmLogin>(), nullptr);
  EXPECT_GT(test.program().platform().media->Commands().size(), commandsBefore);  // music stopped
  EXPECT_EQ(modClientTCP::LobbySocket().State(), Socket::kClosed);
  EXPECT_FALSE(windows().frmMain().isVisible());
  EXPECT_EQ(test.end->calls, GetParam().programEnds);
}

INSTANTIATE_TEST_SUITE_P(Close, LoginCloseBox,
                         // The teardown hides the lobby too: nothing is left on screen either way.
                         testing::Values(CloseCase{"OnlyWindow", false, 1}, CloseCase{"LobbyShown", true, 1}),
                         CaseLabel());

TEST(LoginWindow, ExitEndsAtOnceWithoutTeardown) {
  TestProgram test;
  ui::frmLogin& login = windows().frmLogin();
  login.show();
  login.cmdExit->click();
  // The end is only counted here, which lets the test go on and see that the window is still
  // listed and still visible, unlike after the close box.
  EXPECT_EQ(test.end->calls, 1);
  EXPECT_EQ(windows().Find<ui::frmLogin>(), &login);
  EXPECT_TRUE(login.isVisible());
}

TEST(LoginWindow, NewAccountShowsTheAccountWindowInFront) {
  TestProgram test;
  ui::frmLogin& login = windows().frmLogin();
  login.show();
  login.cmdAccount->click();
  ASSERT_NE(windows().Find<ui::frmAccount>(), nullptr);
  EXPECT_TRUE(windows().Find<ui::frmAccount>()->isVisible());
  // The login window stays open behind the account window.
  EXPECT_TRUE(login.isVisible());
}

// The user's own login ends any try of the lobby's to log in again.
TEST(LoginWindow, LoginStopsTheLobbysTriesToLogInAgain) {
  TestProgram test({.writeConfig = true, .realTicks = false, .serverListening = false});
  test.ticks->step = 500;
  // Trying to log in again depends on this preference, so it is switched on before the connection
  // is lost.
  Preferences::Write(Preferences::Flag::Reconnect, true);
  ui::frmLogin& login = windows().frmLogin();
  login.txtName->setText(QStringLiteral("ann"));
  login.txtPass->setText(QStringLiteral("pw"));
  // Called for its effect alone: the lobby has to exist for its tries to be under way.
  windows().frmMain();
  // The order matters: a login of the user's is confirmed first and the connection lost after it,
  // and that is what sets off the tries.
  emit lobby::Events().LoginConfirmed(1, lobby::LoginOrigin::User);
  emit lobby::Events().ConnectionLost();
  const features::Reconnect& reconnect = Installed<features::Reconnect>::Get();
  ASSERT_TRUE(reconnect.Trying());
  // The first try is due after 2,000 ms plus a jitter of at most kMostJitterMs, so the delay is
  // checked as a range rather than as one value.
  ASSERT_GE(test.alarm->delay, 2000);  // and a little jitter
  ASSERT_LE(test.alarm->delay, 2000 + features::Reconnect::kMostJitterMs);
  login.cmdLogin->click();
  EXPECT_FALSE(reconnect.Trying());
  // Stopping must also take back the alarm, where -1 means not set; otherwise it could still ring
  // during the user's own login.
  EXPECT_EQ(test.alarm->delay, -1);
}

}  // namespace
