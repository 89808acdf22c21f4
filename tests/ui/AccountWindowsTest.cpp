// The new-account and delete-account windows.
#include "KeyboardOrder.h"
#include "net/modClientTCP.h"
#include "support/CaseLabel.h"
#include "support/TestProgram.h"
#include "support/Wire.h"
#include "ui/Windows.h"
#include "ui/frmAccount.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"
#include "ui/frmSendGetData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

ui::Windows& windows() { return Program::instance().windows(); }

const QString kFillIn = QStringLiteral("You need to fill in an account and password.");
const QString kConfirm = QStringLiteral("Are you sure you want to delete you account?");

struct DeleteCheckCase {
  const char* label;
  QString name, password;
  QString box;  // the one box shown; a confirmation is answered No
};
void PrintTo(const DeleteCheckCase& row, std::ostream* out) { *out << row.label; }

class DeleteChecks : public testing::TestWithParam<DeleteCheckCase> {};

TEST_P(DeleteChecks, AskOnlyWhenBothAreFilledAndNoKeepsTheTexts) {
  const DeleteCheckCase& row = GetParam();
  TestProgram test;
  ui::frmDeleteAccount& form = windows().frmDeleteAccount();
  form.show();
  form.txtName->setText(row.name);
  form.txtPass->setText(row.password);
  form.cmdDelete->click();

  ASSERT_EQ(test.dialogs->boxes.size(), 1);
  EXPECT_EQ(test.dialogs->boxes[0].text, row.box);
  EXPECT_EQ(test.dialogs->boxes[0].title, QStringLiteral("Vintrel"));
  EXPECT_EQ(test.dialogs->boxes[0].buttons, row.box == kConfirm ? Dialogs::Buttons::YesNo : Dialogs::Buttons::Ok);
  EXPECT_EQ(windows().find<ui::frmSendGetData>(), nullptr);  // no transaction
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.txtName->text(), row.name);
  EXPECT_EQ(form.txtPass->text(), row.password);
}

INSTANTIATE_TEST_SUITE_P(Fields, DeleteChecks,
                         testing::Values(DeleteCheckCase{"BothEmpty", QString(), QString(), kFillIn},
                                         DeleteCheckCase{"NameOnly", QStringLiteral("bob"), QString(), kFillIn},
                                         DeleteCheckCase{"PasswordOnly", QString(), QStringLiteral("pw"), kFillIn},
                                         DeleteCheckCase{"SpacesCountAsFilled", QStringLiteral("   "),
                                                         QStringLiteral("pw"), kConfirm}),
                         CaseLabel());

TEST(DeleteAccountWindow, YesSendsTheRequestWithTheNameTrimmed) {
  TestProgram test;
  ASSERT_TRUE(modClientTCP::ConnectToServer());
  windows().frmMain().show();
  ui::frmDeleteAccount& form = windows().frmDeleteAccount();
  form.show();
  form.txtName->setText(QStringLiteral("   "));
  form.txtPass->setText(QStringLiteral("pw"));
  test.dialogs->answers = {Dialogs::kYes};
  const QByteArray expected = Wire::Message({"delimaccounted", "", "pw"});
  test.peer.answer = {{expected, Wire::Message({"plainmsg", "Deleted.", "3"})}};
  form.cmdDelete->click();

  ASSERT_TRUE(test.peer.waitForReceived(expected.size()));
  EXPECT_EQ(test.peer.received(), expected);
  EXPECT_TRUE(windows().find<ui::frmLogin>()->isVisible());
  EXPECT_EQ(test.end->calls, 0);
}

TEST(DeleteAccountWindow, CancelUnloadsItAndShowsNothingElse) {
  TestProgram test;
  ui::frmDeleteAccount& form = windows().frmDeleteAccount();
  form.show();
  form.txtName->setText(QStringLiteral("bob"));
  QTest::keyClick(form.cmdCancel, Qt::Key_Return);  // Enter presses the focused button
  EXPECT_EQ(windows().find<ui::frmDeleteAccount>(), nullptr);
  EXPECT_EQ(windows().find<ui::frmLogin>(), nullptr);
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
  EXPECT_EQ(windows().find<ui::frmAccount>(), nullptr);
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
  EXPECT_EQ(account.cboAvatars->count(), 0);
  EXPECT_EQ(account.cboAvatars->placeholderText(), QStringLiteral("Avatar List"));
  EXPECT_EQ(account.AvatarIdentifier(), QStringLiteral("0"));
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
  const char* label;
  QWidget& (*window)();
  QLineEdit* (*box)(QWidget&);
  QCheckBox* (*show)(QWidget&);
};
void PrintTo(const PasswordCase& row, std::ostream* out) { *out << row.label; }

class PasswordBoxes : public testing::TestWithParam<PasswordCase> {};

TEST_P(PasswordBoxes, AreMaskedUnlessShownAndForgottenWhenTheWindowIsShownAgain) {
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
  EXPECT_EQ(box.text(), QStringLiteral("secret"));
  window.show();
  EXPECT_TRUE(box.text().isEmpty());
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

}  // namespace
