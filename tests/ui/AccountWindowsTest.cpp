// The new-account and delete-account windows.
#include "KeyboardOrder.h"
#include "net/modClientTCP.h"
#include "platform/Platform.h"
#include "support/CaseLabel.h"
#include "support/TestProgram.h"
#include "support/Wire.h"
#include "ui/Windows.h"
#include "ui/frmAccount.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"
#include "ui/frmSendGetData.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Looks the windows up anew on each call, because each test builds a program of its own. Call it
// only while a TestProgram is alive.
ui::Windows& windows() { return Program::Instance().windows(); }

// Both texts are compared whole with what the program shows, so a change of wording there must be
// made here too.
const QString kFillIn = QStringLiteral("You need to fill in an account and password.");
const QString kConfirm = QStringLiteral("Are you sure you want to delete you account?");

struct DeleteCheckCase {
  const char* label;
  QString name, password;
  QString box;  // the one box shown; a confirmation is answered No
};
// GoogleTest finds this overload by the argument's type and prints the label instead of the raw
// bytes of the row.
void PrintTo(const DeleteCheckCase& row, std::ostream* out) { *out << row.label; }

class DeleteChecks : public testing::TestWithParam<DeleteCheckCase> {};

// Whichever box appears, the window must stay open with its texts untouched and no transaction may
// start.
TEST_P(DeleteChecks, AskOnlyWhenBothAreFilledAndNoKeepsTheTexts) {
  const DeleteCheckCase& row = GetParam();
  TestProgram test;
  ui::frmDeleteAccount& form = windows().frmDeleteAccount();
  form.show();
  form.txtName->setText(row.name);
  form.txtPass->setText(row.password);
  form.cmdDelete->click();

  // An ASSERT, because the lines below read the first box and there must be one.
  ASSERT_EQ(test.dialogs->boxes.size(), 1);
  EXPECT_EQ(test.dialogs->boxes[0].text, row.box);
  EXPECT_EQ(test.dialogs->boxes[0].title, QStringLiteral("Vintrel"));
  // The expected text also decides the buttons: the confirmation asks Yes or No, the fill-in
  // notice only has OK.
  EXPECT_EQ(test.dialogs->boxes[0].buttons, row.box == kConfirm ? Dialogs::Buttons::YesNo : Dialogs::Buttons::Ok);
  // Find only looks and does not create the window, so null shows that the status window was never
  // loaded.
  EXPECT_EQ(windows().Find<ui::frmSendGetData>(), nullptr);  // no transaction
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.txtName->text(), row.name);
  EXPECT_EQ(form.txtPass->text(), row.password);
}

// Three spaces and "pw" lead to the confirmation, so the check for empty fields looks at the name
// before it is trimmed.
INSTANTIATE_TEST_SUITE_P(Fields, DeleteChecks,
                         testing::Values(DeleteCheckCase{"BothEmpty", QString(), QString(), kFillIn},
                                         DeleteCheckCase{"NameOnly", QStringLiteral("bob"), QString(), kFillIn},
                                         DeleteCheckCase{"PasswordOnly", QString(), QStringLiteral("pw"), kFillIn},
                                         DeleteCheckCase{"SpacesCountAsFilled", QStringLiteral("   "),
                                                         QStringLiteral("pw"), kConfirm}),
                         CaseLabel());

// The name is trimmed only for sending: three spaces pass the check for empty fields and go out as
// an empty field.
TEST(DeleteAccountWindow, YesSendsTheRequestWithTheNameTrimmed) {
  TestProgram test;
  ASSERT_TRUE(modClientTCP::ConnectToServer());
  windows().frmMain().show();
  ui::frmDeleteAccount& form = windows().frmDeleteAccount();
  form.show();
  form.txtName->setText(QStringLiteral("   "));
  form.txtPass->setText(QStringLiteral("pw"));
  test.dialogs->answers = {Dialogs::kYes};
  // On the wire this is 20 bytes: the keyword's 14 and a zero, a lone zero for the empty name,
  // "pw" and a zero, then the end byte.
  const QByteArray expected = Wire::Message({"delimaccounted", "", "pw"});
  // Set before the click, because the click starts the transaction that needs the answer. The last
  // field, 3, is the one that brings up the login window.
  test.peer.answer = {{expected, Wire::Message({"plainmsg", "Deleted.", "3"})}};
  form.cmdDelete->click();

  ASSERT_TRUE(test.peer.waitForReceived(expected.size()));
  EXPECT_EQ(test.peer.received(), expected);
  EXPECT_TRUE(windows().Find<ui::frmLogin>()->isVisible());
  EXPECT_EQ(test.end->calls, 0);
}

TEST(DeleteAccountWindow, CancelUnloadsItAndShowsNothingElse) {
  TestProgram test;
  ui::frmDeleteAccount& form = windows().frmDeleteAccount();
  form.show();
  form.txtName->setText(QStringLiteral("bob"));
  QTest::keyClick(form.cmdCancel, Qt::Key_Return);  // Enter presses the focused button
  // Find is used because the named accessor would load a new window and hide the fact that the old
  // one is gone.
  EXPECT_EQ(windows().Find<ui::frmDeleteAccount>(), nullptr);
  EXPECT_EQ(windows().Find<ui::frmLogin>(), nullptr);
  // Finishes deleting the old window, so that the accessor below is tested with nothing of it
  // left.
  RunDeferredDeletes();
  EXPECT_TRUE(windows().frmDeleteAccount().txtName->text().isEmpty());  // a new window
}

struct LeaveCase {
  const char* label;
  bool byCancel;  // else the title-bar close box
  bool loginShown;
};
void PrintTo(const LeaveCase& row, std::ostream* out) { *out << row.label; }

class LeaveNewAccount : public testing::TestWithParam<LeaveCase> {};

// Both ways out unload the new-account window and leave the main window visible; they differ only
// in whether the login window comes up.
TEST_P(LeaveNewAccount, OnlyCancelShowsTheLoginWindow) {
  TestProgram test;
  ASSERT_TRUE(modClientTCP::ConnectToServer());
  windows().frmMain().show();  // opened during a lobby visit
  ui::frmAccount& account = windows().frmAccount();
  account.show();
  if (GetParam().byCancel)
    account.cmdCancel->click();
  else
    account.close();
  EXPECT_EQ(windows().Find<ui::frmAccount>(), nullptr);
  // The accessor gives a window even if none was loaded, so a login window that never opened reads
  // as not visible instead of as a null pointer.
  EXPECT_EQ(windows().frmLogin().isVisible(), GetParam().loginShown);
  EXPECT_TRUE(windows().frmMain().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Leave, LeaveNewAccount,
                         testing::Values(LeaveCase{"Cancel", true, true}, LeaveCase{"CloseBox", false, false}),
                         CaseLabel());

TEST(AccountWindows, CaptionsAndKeyboardOrder) {
  TestProgram test;
  ui::frmAccount& account = windows().frmAccount();
  EXPECT_EQ(account.windowTitle(), QStringLiteral("New Vintrel Account"));
  // With no avatars loaded the list is empty, the placeholder stands in for a caption and the
  // identifier is "0".
  EXPECT_EQ(account.cboAvatars->count(), 0);
  EXPECT_EQ(account.cboAvatars->placeholderText(), QStringLiteral("Avatar List"));
  EXPECT_EQ(account.AvatarIdentifier(), QStringLiteral("0"));
  // The walk starts at the name box and lists object names, so adding, renaming or moving a
  // control that takes the focus means changing this list.
  EXPECT_EQ(KeyboardOrder(account.txtName),
            (QStringList{QStringLiteral("txtName"), QStringLiteral("txtPassword"), QStringLiteral("chkShowPassword"),
                         QStringLiteral("txtRealName"), QStringLiteral("txtWebsite"), QStringLiteral("txtEmail"),
                         QStringLiteral("txtLocation"), QStringLiteral("Picture1"), QStringLiteral("cboAvatars"),
                         QStringLiteral("txtMessage"), QStringLiteral("cmdCreate"), QStringLiteral("cmdCancel")}));

  ui::frmDeleteAccount& form = windows().frmDeleteAccount();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Vintrel - Delete Account"));
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));  // not in the task bar
  EXPECT_EQ(KeyboardOrder(form.txtName),
            (QStringList{QStringLiteral("txtName"), QStringLiteral("txtPass"), QStringLiteral("chkShowPass"),
                         QStringLiteral("cmdDelete"), QStringLiteral("cmdCancel")}));
}

// Each password box with its window and its Show box.
struct PasswordCase {
  // The rows hold functions instead of widgets because the table is built before any test has a
  // program; the test calls them once its own TestProgram exists.
  const char* label;
  QWidget& (*window)();
  // Takes the plain QWidget and casts it back to its window type, which is valid only because each
  // row pairs these functions with its own window function.
  QLineEdit* (*box)(QWidget&);
  QCheckBox* (*show)(QWidget&);
};
void PrintTo(const PasswordCase& row, std::ostream* out) { *out << row.label; }

class PasswordBoxes : public testing::TestWithParam<PasswordCase> {};

// Show is ticked, cleared and ticked again, so the window is hidden while the password is
// readable. Showing it again must mask the box and clear the tick, yet keep the text.
TEST_P(PasswordBoxes, AreMaskedUnlessShownAndKeptMaskedWhenTheWindowIsShownAgain) {
  TestProgram test;
  QWidget& window = GetParam().window();
  QLineEdit& box = *GetParam().box(window);
  QCheckBox& show = *GetParam().show(window);
  window.show();
  EXPECT_EQ(box.echoMode(), QLineEdit::Password);
  EXPECT_EQ(show.text(), QStringLiteral("Show"));
  box.setText(QStringLiteral("secret"));
  show.setChecked(true);
  EXPECT_EQ(box.echoMode(), QLineEdit::Normal);
  show.setChecked(false);
  EXPECT_EQ(box.echoMode(), QLineEdit::Password);
  show.setChecked(true);

  window.hide();  // as a transaction leaves it
  window.show();
  EXPECT_EQ(box.text(), QStringLiteral("secret"));  // for a retry
  EXPECT_EQ(box.echoMode(), QLineEdit::Password);
  EXPECT_FALSE(show.isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PasswordBoxes,
    testing::Values(PasswordCase{"NewAccount", []() -> QWidget& { return windows().frmAccount(); },
                                 [](QWidget& w) { return static_cast<ui::frmAccount&>(w).txtPassword; },
                                 [](QWidget& w) { return static_cast<ui::frmAccount&>(w).chkShowPassword; }},
                    PasswordCase{"DeleteAccount", []() -> QWidget& { return windows().frmDeleteAccount(); },
                                 [](QWidget& w) { return static_cast<ui::frmDeleteAccount&>(w).txtPass; },
                                 [](QWidget& w) { return static_cast<ui::frmDeleteAccount&>(w).chkShowPass; }}),
    CaseLabel());

// Every masked box of every window the program has, found by looking, not by name.
TEST(PasswordBoxes, AllShowTheSameMaskCharacter) {
  TestProgram test;
  // Only loaded windows can be found by the search below, so each window with a password box is
  // loaded here first. A new one needs a line here and a higher count at the end.
  windows().frmLogin();
  windows().frmAccount();
  windows().frmDeleteAccount();
  windows().frmMain();
  int masked = 0;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (QLineEdit* box : top->findChildren<QLineEdit*>()) {
      // Any echo mode other than Normal counts as masked, so a box that used a different hiding
      // mode would fail the comparison below instead of being skipped.
      if (box->echoMode() == QLineEdit::Normal) continue;
      ++masked;
      // Four characters, one of them not ASCII, must give four asterisks: the mask counts
      // characters, not encoded bytes.
      box->setText(QStringLiteral("pw\u00e9!"));
      EXPECT_EQ(box->displayText(), QStringLiteral("****")) << box->window()->windowTitle().toStdString();
    }
  }
  // Without this count the test would also pass if the search found no box at all.
  EXPECT_EQ(masked, 3);  // login, new account, delete account
}

// The server's answer after the boxes were filled: one that sends the user
// on to the login window means done, one that opens the same window again
// asks for a change.
struct AnswerCase {
  const char* label;
  // The last field of the server's message, naming the window to open next: in these tests 3 is
  // the login window, 1 new account, 2 delete account and 0 none.
  QByteArray window;
  bool emptied;
};
void PrintTo(const AnswerCase& row, std::ostream* out) { *out << row.label; }

class NewAccountAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(NewAccountAnswer, EmptiesTheWindowOnlyWhenTheAccountWasCreated) {
  TestProgram test;
  ui::frmAccount& account = windows().frmAccount();
  account.show();
  const QList<QLineEdit*> boxes{account.txtName,    account.txtPassword, account.txtRealName,
                                account.txtWebsite, account.txtEmail,    account.txtLocation};
  // Each box holds its own object name, so the texts differ and a mixed-up or lost one shows in
  // the comparison.
  for (QLineEdit* box : boxes) box->setText(box->objectName());
  account.txtMessage->setPlainText(QStringLiteral("hi"));
  // The pattern is the end of the request: a zero, "hi" from the message box, a zero and the end
  // byte. The length 5 must be given, because the text starts with a zero and would otherwise be
  // taken as empty.
  test.peer.answer = {{QByteArray("\0hi\0\xED", 5), Wire::Message({"plainmsg", "Answer.", GetParam().window})}};
  account.cmdCreate->click();

  ASSERT_EQ(test.dialogs->boxes.size(), 1);
  EXPECT_EQ(test.dialogs->boxes[0].text, QStringLiteral("Answer."));
  for (QLineEdit* box : boxes)
    EXPECT_EQ(box->text(), GetParam().emptied ? QString() : box->objectName()) << box->objectName().toStdString();
  EXPECT_EQ(account.txtMessage->toPlainText(), GetParam().emptied ? QString() : QStringLiteral("hi"));
}

// Only 3 empties the window. An answer that opens no window keeps the texts just as a taken name
// does.
INSTANTIATE_TEST_SUITE_P(Answers, NewAccountAnswer,
                         testing::Values(AnswerCase{"Created", "3", true}, AnswerCase{"NameTaken", "1", false},
                                         AnswerCase{"NoWindow", "0", false}),
                         CaseLabel());

class DeleteAccountAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(DeleteAccountAnswer, EmptiesItAndTheLoginBoxesOnlyWhenTheAccountWasDeleted) {
  TestProgram test;
  ui::frmLogin& login = windows().frmLogin();
  // The login window holds the same account as the one being deleted, so the test can see whether
  // those details outlive it.
  login.txtName->setText(QStringLiteral("bob"));
  login.txtPass->setText(QStringLiteral("pw bob"));
  ASSERT_TRUE(modClientTCP::ConnectToServer());
  windows().frmMain().show();
  ui::frmDeleteAccount& form = windows().frmDeleteAccount();
  form.show();
  form.txtName->setText(QStringLiteral("bob"));
  form.txtPass->setText(QStringLiteral("pw bob"));
  test.dialogs->answers = {Dialogs::kYes};
  test.peer.answer = {
      {Wire::Message({"delimaccounted", "bob", "pw bob"}), Wire::Message({"plainmsg", "Answer.", GetParam().window})}};
  form.cmdDelete->click();

  // Both boxes must have appeared before the second is read; the Yes set above answers the first.
  ASSERT_EQ(test.dialogs->boxes.size(), 2);  // the question, the answer
  EXPECT_EQ(test.dialogs->boxes[1].text, QStringLiteral("Answer."));
  // Checks that both windows are still the same objects, neither unloaded nor replaced, so the
  // references used below remain valid.
  ASSERT_EQ(windows().Find<ui::frmDeleteAccount>(), &form);
  ASSERT_EQ(windows().Find<ui::frmLogin>(), &login);
  const bool emptied = GetParam().emptied;
  EXPECT_EQ(form.txtName->text(), emptied ? QString() : QStringLiteral("bob"));
  EXPECT_EQ(form.txtPass->text(), emptied ? QString() : QStringLiteral("pw bob"));
  EXPECT_EQ(login.txtName->text(), emptied ? QString() : QStringLiteral("bob"));
  EXPECT_EQ(login.txtPass->text(), emptied ? QString() : QStringLiteral("pw bob"));
  // The login window is up in both cases; what differs is whether its boxes still hold the
  // account.
  EXPECT_TRUE(login.isVisible());
  EXPECT_EQ(login.cmdLogin->isEnabled(), !emptied);  // no password, no login
}

INSTANTIATE_TEST_SUITE_P(Answers, DeleteAccountAnswer,
                         testing::Values(AnswerCase{"Deleted", "3", true}, AnswerCase{"WrongPassword", "2", false}),
                         CaseLabel());

// With the server down the window comes back as it was: a second try sends
// what the first would have.
struct RetryCase {
  const char* label;
  int action;
  // A function, so that the window is loaded and filled inside the test, after its program has
  // been built.
  QWidget& (*fill)();  // fills the window, returns it
  QByteArray keyword;
};
void PrintTo(const RetryCase& row, std::ostream* out) { *out << row.label; }

class RetryAfterServerDown : public testing::TestWithParam<RetryCase> {};

// The first action meets a server that is not listening and the second one that answers. Nothing
// is typed in between, so the second request can only carry what the window kept.
TEST_P(RetryAfterServerDown, KeepsEveryTextAndSendsThePassword) {
  TestProgram test({.serverListening = false});
  QWidget& window = GetParam().fill();
  modClientTCP::AccountAction(GetParam().action);
  ASSERT_EQ(test.dialogs->boxes.size(), 1);
  EXPECT_EQ(test.dialogs->boxes[0].text, QStringLiteral("Sorry, the server seems to be down."));
  EXPECT_TRUE(window.isVisible());
  for (const QLineEdit* box : window.findChildren<QLineEdit*>())
    EXPECT_EQ(box->text(), box->objectName()) << box->objectName().toStdString();

  // The first try had no server to reach; pointing the installed platform at the peer's port lets
  // the second one connect.
  Platform::Installed().server.port = test.peer.port();  // the server is back
  // The pattern is the end byte alone, so the answer does not depend on the fields, which differ
  // between the two actions.
  test.peer.answer = {{QByteArray("\xED"), Wire::Message({"plainmsg", "Try another name.", "0"})}};
  modClientTCP::AccountAction(GetParam().action);
  // The keyword's zero, "txtName" and its zero make 9 bytes after the keyword, so with 10 the
  // password field has begun and the split gives at least three parts.
  ASSERT_TRUE(test.peer.waitForReceived(GetParam().keyword.size() + 10));
  const QList<QByteArray> fields = test.peer.received().split('\0');
  ASSERT_GE(fields.size(), 3);
  EXPECT_EQ(fields[0], GetParam().keyword);
  EXPECT_EQ(fields[1], "txtName");
  // The fields were filled with their object names, and the two windows name their password box
  // differently.
  EXPECT_EQ(fields[2], GetParam().action == modClientTCP::kCreateAccount ? "txtPassword" : "txtPass");
}

// Fills only the single-line boxes, the same set the test reads back; the new-account window's
// message box is a QPlainTextEdit and stays as it was.
QWidget& filled(QWidget& window) {
  window.show();
  for (QLineEdit* box : window.findChildren<QLineEdit*>()) box->setText(box->objectName());
  return window;
}

INSTANTIATE_TEST_SUITE_P(
    Transactions, RetryAfterServerDown,
    testing::Values(RetryCase{"Create", modClientTCP::kCreateAccount,
                              []() -> QWidget& { return filled(windows().frmAccount()); }, "newfaccountied"},
                    RetryCase{"Delete", modClientTCP::kDeleteAccount,
                              []() -> QWidget& { return filled(windows().frmDeleteAccount()); }, "delimaccounted"}),
    CaseLabel());

}  // namespace
