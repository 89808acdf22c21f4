// The account and login transactions against a loopback lobby peer.
#include "core/Ansi.h"
#include "core/Dates.h"
#include "net/modClientTCP.h"
#include "platform/Socket.h"
#include "platform/UserSettings.h"
#include "support/CaseLabel.h"
#include "support/TestProgram.h"
#include "support/Wire.h"
#include "ui/Windows.h"
#include "ui/frmAccount.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"
#include "ui/frmSendGetData.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace modClientTCP;

namespace {

ui::Windows& windows() { return Program::Instance().windows(); }
QString statusText() { return windows().frmSendGetData().lblStatus->text(); }
// A window that does not exist counts as not visible, so the result of Find can be passed in
// unchecked.
bool visible(const QWidget* window) { return window && window->isVisible(); }

// The lobby open on a connection, as after a login.
void openLobby(TestProgram& test) {
  // ASSERT_TRUE returns from the function it stands in, without a value, which is why this helper
  // is void.
  ASSERT_TRUE(ConnectToServer());
  ASSERT_TRUE(test.peer.waitForClient());
  windows().frmMain().show();
}

// What a server answers to an account request: one notice.
QByteArray Notice(const QByteArray& text) { return Wire::Message({"plainmsg", text, "3"}); }

// Only fills in the fields; the test starts the transaction itself with AccountAction.
void typeLogin(const QString& name, const QString& password) {
  windows().frmLogin().txtName->setText(name);
  windows().frmLogin().txtPass->setText(password);
}

struct LoginCase {
  const char* label;
  QString typedName;
  QByteArray expected;  // bare name, login message, the lobby's online-list request
};
// GoogleTest finds this overload through the argument's type and prints the label in place of the
// raw bytes of the row.
void PrintTo(const LoginCase& row, std::ostream* out) { *out << row.label; }

class LoginTransaction : public testing::TestWithParam<LoginCase> {};

TEST_P(LoginTransaction, SendsBareNameThenLoginAndShowsTheLobby) {
  TestProgram test;
  typeLogin(GetParam().typedName, QStringLiteral("pw"));
  AccountAction(kLogin);

  // The bytes cross a real loopback connection, so the test waits for the expected number before
  // it compares them exactly.
  ASSERT_TRUE(test.peer.waitForReceived(GetParam().expected.size()));
  EXPECT_EQ(test.peer.received(), GetParam().expected);
  EXPECT_FALSE(visible(windows().Find<ui::frmLogin>()));
  EXPECT_TRUE(visible(windows().Find<ui::frmMain>()));
  EXPECT_TRUE(visible(windows().Find<ui::frmSendGetData>()));
  EXPECT_EQ(statusText(), QStringLiteral("Connected, sending login information..."));
  EXPECT_TRUE(IsConnected());
  EXPECT_TRUE(test.dialogs->boxes.isEmpty());
}

// The typed name goes out twice: first bare and untrimmed, "bob " with its space, then trimmed to
// "bob" inside the login message. An empty name puts no bytes at all before the login message.
INSTANTIATE_TEST_SUITE_P(Names, LoginTransaction,
                         testing::Values(LoginCase{"TrailingSpace", QStringLiteral("bob "),
                                                   "bob " + Wire::Login("bob", "pw") + Wire::kOnlineList},
                                         LoginCase{"Empty", QString(), Wire::Login("", "pw") + Wire::kOnlineList}),
                         CaseLabel());

TEST(Transactions, LoginUsesTheConnectionStillOpenFromStartUp) {
  TestProgram test;
  ASSERT_TRUE(ConnectToServer());
  ASSERT_TRUE(test.peer.waitForClient());
  // Kept for its address only: the same address after the login shows that the lobby was reused,
  // not replaced.
  const ui::frmMain* lobby = &windows().frmMain();
  typeLogin(QStringLiteral("al"), QStringLiteral("secret"));
  AccountAction(kLogin);
  EXPECT_EQ(windows().Find<ui::frmMain>(), lobby);  // its load step ran again on the same window

  const QByteArray expected = "al" + Wire::Login("al", "secret") + Wire::kOnlineList;
  ASSERT_TRUE(test.peer.waitForReceived(expected.size()));
  EXPECT_EQ(test.peer.received(), expected);
  // One connection in all: the login went out on the one opened above.
  EXPECT_EQ(test.peer.connectionCount(), 1);
}

// A login fills the room list anew, so a second login in the same lobby
// does not show every room twice.
TEST(Transactions, EveryLoginEmptiesTheRoomListFirst) {
  TestProgram test;
  openLobby(test);
  // Rooms left from an earlier login; the new login must bring the count from 2 to 0.
  windows().frmMain().lstRooms->addItems({QStringLiteral("Main"), QStringLiteral("Chess")});
  typeLogin(QStringLiteral("ann"), QStringLiteral("pw"));
  AccountAction(kLogin);
  EXPECT_EQ(windows().frmMain().lstRooms->count(), 0);
}

// The sends of a login yield; a lobby the user unloads meanwhile (Options,
// Login) is neither shown again nor made anew by that login.
TEST(Transactions, ALobbyUnloadedDuringTheLoginIsNotShownAgainNorMadeAnew) {
  TestProgram test;
  openLobby(test);
  typeLogin(QStringLiteral("ann"), QStringLiteral("pw"));
  // A QPointer turns null when its window is destroyed, so the check after the login can be made
  // whether or not the lobby still exists.
  const QPointer<ui::frmMain> first = &windows().frmMain();
  // The timer has to be queued before AccountAction, which does not return until the login is
  // through. With the window as its context, it does not fire if the window has gone by then.
  QTimer::singleShot(0, first, [&first] { first->mnuLogin_Click(); });  // runs in the first yield
  AccountAction(kLogin);
  // Looks the window up with Find, which can report that there is none; frmMain() returns a
  // reference and could not.
  EXPECT_EQ(windows().Find<ui::frmMain>(), nullptr);
  EXPECT_FALSE(first && first->isVisible());
  EXPECT_TRUE(visible(windows().Find<ui::frmLogin>()));
}

TEST(Transactions, CreateWhileTheLobbyIsOpenSendsWholeRequestAndClosesTheConnection) {
  TestProgram test;
  openLobby(test);
  ui::frmAccount& account = windows().frmAccount();
  account.show();
  account.txtName->setText(QStringLiteral("  bob "));
  account.txtPassword->setText(QStringLiteral("pw"));
  account.txtRealName->setText(QStringLiteral("Bob Stone"));
  account.txtLocation->setText(QStringLiteral("Hull"));
  account.txtWebsite->setText(QStringLiteral("bob.example"));
  account.txtMessage->setPlainText(QStringLiteral("hi\nthere"));
  // The message does not follow the order of the form: location comes before the real name. The
  // name is trimmed, and the line break in the message text goes out as \r\n.
  const QByteArray expected = Wire::Message({"newfaccountied", "bob", "pw", "Hull", "Bob Stone", "bob.example", "", "0",
                                             Ansi::Encode(Dates::TodayText()), "hi\r\nthere"});
  // Set before AccountAction, because that call waits for the server's answer before it returns.
  test.peer.answer = {{expected, Notice("Created.")}};
  AccountAction(kCreateAccount);

  ASSERT_TRUE(test.peer.waitForReceived(expected.size()));
  EXPECT_EQ(test.peer.received(), expected);
  EXPECT_EQ(LobbySocket().State(), Socket::kClosed);
  // Creating an account closes the connection but leaves the lobby window open, whereas deleting
  // one takes the lobby away too.
  EXPECT_TRUE(visible(windows().Find<ui::frmMain>()));
  EXPECT_FALSE(account.isVisible());
  EXPECT_FALSE(visible(windows().Find<ui::frmSendGetData>()));
  EXPECT_TRUE(visible(windows().Find<ui::frmLogin>()));
  EXPECT_EQ(windows().Find<ui::frmAccount>(), &account);  // only hidden
  EXPECT_TRUE(account.txtName->text().isEmpty());         // the answer leads to the login: created
}

class DeleteTransaction : public testing::TestWithParam<const char*> {};

// Runs once for each value of the Prompt setting and expects the same end each time: the lobby
// goes, the login window comes, and no box opens but the server's answer.
TEST_P(DeleteTransaction, EndsWithTheLoginWindowAndTheProgramRunning) {
  TestProgram test;
  UserSettings::Write(QStringLiteral("Options"), QStringLiteral("Prompt"), QString::fromLatin1(GetParam()));
  openLobby(test);
  ui::frmDeleteAccount& form = windows().frmDeleteAccount();
  form.show();
  form.txtName->setText(QStringLiteral("bob"));
  form.txtPass->setText(QStringLiteral("pw"));
  // Watches the lobby across its deletion: not yet null when AccountAction returns, null once the
  // deferred deletes have run.
  const QPointer<ui::frmMain> lobby = &windows().frmMain();
  const QByteArray expected = Wire::Message({"delimaccounted", "bob", "pw"});
  test.peer.answer = {{expected, Notice("Deleted.")}};
  AccountAction(kDeleteAccount);

  ASSERT_FALSE(lobby.isNull());  // deleted once control is back in the event loop
  EXPECT_FALSE(lobby->Relogging);
  RunDeferredDeletes();
  EXPECT_TRUE(lobby.isNull());
  ASSERT_TRUE(test.peer.waitForReceived(expected.size()));
  EXPECT_EQ(test.peer.received(), expected);
  EXPECT_EQ(windows().Find<ui::frmMain>(), nullptr);
  EXPECT_TRUE(visible(windows().Find<ui::frmLogin>()));
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(visible(windows().Find<ui::frmSendGetData>()));
  // Losing the lobby window must not end the program.
  EXPECT_EQ(test.end->calls, 0);
  ASSERT_EQ(test.dialogs->boxes.size(), 1);  // the server's answer, and nothing else
  EXPECT_EQ(test.dialogs->boxes[0].text, QStringLiteral("Deleted."));
}

INSTANTIATE_TEST_SUITE_P(Prompt, DeleteTransaction, testing::Values("1", "0", ""));

TEST(Transactions, LoginAfterDeletionMakesANewLobbyAndAsksForTheListOnce) {
  TestProgram test;
  openLobby(test);
  windows().frmDeleteAccount().txtName->setText(QStringLiteral("old"));
  windows().frmDeleteAccount().txtPass->setText(QStringLiteral("pw"));
  const QByteArray deletion = Wire::Message({"delimaccounted", "old", "pw"});
  test.peer.answer = {{deletion, Notice("Deleted.")}};
  AccountAction(kDeleteAccount);
  ASSERT_TRUE(test.peer.waitForReceived(deletion.size()));
  // Lets the old lobby really go before the next login, which then has to make a new one.
  RunDeferredDeletes();

  typeLogin(QStringLiteral("new"), QStringLiteral("pw"));
  AccountAction(kLogin);
  // The peer's record runs on across connections, so the deletion request still stands in front of
  // the login bytes.
  const QByteArray expected = deletion + "new" + Wire::Login("new", "pw") + Wire::kOnlineList;
  ASSERT_TRUE(test.peer.waitForReceived(expected.size()));
  // Waits up to 200 ms for one byte too many and ignores the result; a second online-list request
  // would show in the exact comparison that follows.
  test.peer.waitForReceived(expected.size() + 1, 200);  // nothing more may come
  EXPECT_EQ(test.peer.received(), expected);
  // The deletion closed the first connection, so the login had to open a second.
  EXPECT_EQ(test.peer.connectionCount(), 2);
  EXPECT_TRUE(visible(windows().Find<ui::frmMain>()));
}

// An account request waits for the server's first answer, until its box has
// been closed, then closes the connection as before; a server that closes
// first, or stays silent for ten seconds, ends the wait too.
struct AnswerCase {
  const char* label;
  QByteArray answer;  // empty: none
  bool serverCloses;
  bool waitedTenSeconds;
};
void PrintTo(const AnswerCase& row, std::ostream* out) { *out << row.label; }

class AccountRequest : public testing::TestWithParam<AnswerCase> {};

// All three endings leave the same state, a closed connection and the login window; they differ in
// whether a box appears and in how much time passes.
TEST_P(AccountRequest, WaitsForTheServersAnswerThenClosesAsBefore) {
  const AnswerCase& row = GetParam();
  // The clock is simulated here, so the ten-second wait of the silent row does not take ten real
  // seconds.
  TestProgram test({.realTicks = false});
  openLobby(test);
  windows().frmAccount().txtName->setText(QStringLiteral("bob"));
  const QByteArray request =
      Wire::Message({"newfaccountied", "bob", "", "", "", "", "", "0", Ansi::Encode(Dates::TodayText()), ""});
  test.peer.answer = {{request, row.answer, row.serverCloses}};
  QString statusDuringTheBox;
  // Runs while the answer's box is open, the only moment at which the waiting text and the still
  // open connection can be seen; after AccountAction both are gone.
  test.dialogs->onOpen = [&](const ScriptedDialogs::Box&) {
    statusDuringTheBox = windows().frmSendGetData().lblStatus->text();
    EXPECT_NE(LobbySocket().State(), Socket::kClosed);  // not closed before the answer
  };
  test.ticks->step = 100;  // ten seconds in a hundred looks
  AccountAction(kCreateAccount);

  ASSERT_TRUE(test.peer.waitForReceived(request.size()));
  EXPECT_EQ(test.peer.received(), request);  // the bytes sent are as they were
  QStringList boxes;
  for (const ScriptedDialogs::Box& box : test.dialogs->boxes) boxes << box.text;
  // With no answer there is no box either: neither a server that closes first nor one that stays
  // silent is reported to the user.
  EXPECT_EQ(boxes, row.answer.isEmpty() ? QStringList() : QStringList{QStringLiteral("Name taken.")});
  if (!row.answer.isEmpty()) {
    EXPECT_EQ(statusDuringTheBox, QStringLiteral("Waiting for the server's answer..."));
  }
  EXPECT_EQ(LobbySocket().State(), Socket::kClosed);
  EXPECT_TRUE(visible(windows().Find<ui::frmLogin>()));
  // Only the silent row may take the clock past 10000; the other two must end their wait earlier.
  EXPECT_EQ(test.ticks->now > 10000, row.waitedTenSeconds) << test.ticks->now;
}

INSTANTIATE_TEST_SUITE_P(Answers, AccountRequest,
                         testing::Values(AnswerCase{"Answered", Notice("Name taken."), false, false},
                                         AnswerCase{"ServerClosesFirst", {}, true, false},
                                         AnswerCase{"Silent", {}, false, true}),
                         CaseLabel());

struct FailureCase {
  const char* label;
  int code;
  QString box;
  // A function and not a pointer, because the rows are made apart from any test, while the window
  // belongs to the TestProgram that each test sets up.
  std::function<QWidget*()> hiddenWindow;  // shown again before the box opens
};
void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.label; }

class FailedTransaction : public testing::TestWithParam<FailureCase> {};

TEST_P(FailedTransaction, ShowsTheWindowAgainThenTheBox) {
  // Nothing listens at the server's end, and the simulated clock moves 500 at a time, so the
  // connection attempt runs out quickly.
  TestProgram test({.realTicks = false, .serverListening = false});
  test.ticks->step = 500;
  QWidget* window = GetParam().hiddenWindow();
  window->show();
  bool shownBehindBox = false;
  // Records the window's state as the box opens, which proves the order; the check after the
  // transaction only shows that the window stayed.
  test.dialogs->onOpen = [&](const ScriptedDialogs::Box&) { shownBehindBox = window->isVisible(); };
  AccountAction(GetParam().code);

  ASSERT_EQ(test.dialogs->boxes.size(), 1);
  EXPECT_EQ(test.dialogs->boxes[0].text, GetParam().box);
  EXPECT_EQ(test.dialogs->boxes[0].title, QStringLiteral("Vintrel"));
  EXPECT_EQ(test.dialogs->boxes[0].buttons, Dialogs::Buttons::Ok);
  EXPECT_TRUE(shownBehindBox);
  EXPECT_TRUE(window->isVisible());
  // The status window is left open with its connecting text even after the failure.
  EXPECT_TRUE(visible(windows().Find<ui::frmSendGetData>()));
  EXPECT_EQ(statusText(), QStringLiteral("Connecting to server..."));
  EXPECT_FALSE(visible(windows().Find<ui::frmMain>()));
}

const QString kDown = QStringLiteral("Sorry, the server seems to be down.");
// Both login codes end with this longer text and the login window; creating and deleting an
// account use the short one.
const QString kLoginDown =
    QStringLiteral("Sorry, the server seems to be down.  Please try to reconnect in a few minutes.");

INSTANTIATE_TEST_SUITE_P(
    NoServer, FailedTransaction,
    testing::Values(FailureCase{"Create", kCreateAccount, kDown, [] { return &windows().frmAccount().Widget(); }},
                    FailureCase{"Delete", kDeleteAccount, kDown, [] { return &windows().frmDeleteAccount().Widget(); }},
                    FailureCase{"Login", kLogin, kLoginDown, [] { return &windows().frmLogin().Widget(); }},
                    FailureCase{"AutoLogin", kAutoLogin, kLoginDown, [] { return &windows().frmLogin().Widget(); }}),
    CaseLabel());

// An unknown code gets no further than the status window. The null results from Find mean that the
// lobby and login windows were not even made, which is more than being hidden.
TEST(Transactions, AnyOtherCodeOnlyShowsTheStatusWindow) {
  TestProgram test;
  AccountAction(5);
  EXPECT_TRUE(visible(windows().Find<ui::frmSendGetData>()));
  EXPECT_EQ(statusText(), QStringLiteral("Connecting to server..."));
  EXPECT_EQ(windows().Find<ui::frmMain>(), nullptr);  // no connection step: the socket was never used
  EXPECT_EQ(windows().Find<ui::frmLogin>(), nullptr);
  EXPECT_TRUE(test.dialogs->boxes.isEmpty());
}

}  // namespace
