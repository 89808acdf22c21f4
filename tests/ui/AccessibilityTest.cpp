/*
 * Checks what Qt's accessibility interfaces tell a screen reader about the program's windows, and
 * that common actions work from the keyboard alone. One sweep walks the loaded windows and
 * compares each recognised control with a table of accepted roles; the other tests look at chosen
 * names, password states and status texts. The keyboard tests send keys straight to a widget, then
 * look at the bytes the lobby server received, at menu visibility or at the focus. Window lifetime
 * matters in the last test, where some windows are deleted on closing and one is only hidden.
 */
#include "EveryWindow.h"
#include "LobbyFixture.h"
#include "chatview/ChatLogView.h"
#include "net/modClientTCP.h"
#include "support/TextPrinting.h"
#include "support/WaitUntil.h"
#include "support/Wire.h"
#include "ui/PlayerListModel.h"
#include "ui/frmAbout.h"
#include "ui/frmAccount.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmGamesList.h"
#include "ui/frmLogin.h"
#include "ui/frmPreferences.h"
#include "ui/frmProfile.h"
#include "ui/frmSendGetData.h"
#include "ui/frmStart.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

// The role a screen reader is told for each kind of control a user acts on.
struct Kind {
  // Matched with QObject::inherits, which compares class names up the inheritance chain, so a
  // class in a namespace needs its qualified name here.
  const char* className;
  QList<QAccessible::Role> roles;
};
// The first matching row wins, so a class must stand before its base: a QCheckBox is also a
// QAbstractButton, and with the rows swapped its CheckBox role would be reported as wrong.
const Kind kKinds[] = {
    {"QCheckBox", {QAccessible::CheckBox}},
    {"QAbstractButton", {QAccessible::Button, QAccessible::PushButton}},
    {"QComboBox", {QAccessible::ComboBox}},
    {"QAbstractSpinBox", {QAccessible::SpinBox}},
    {"QLineEdit", {QAccessible::EditableText}},
    {"QPlainTextEdit", {QAccessible::EditableText, QAccessible::StaticText}},
    {"chatview::ChatLogView", {QAccessible::EditableText, QAccessible::StaticText}},
    {"QAbstractItemView", {QAccessible::List}},
    {"QTabBar", {QAccessible::PageTabList}},
};

// Qt's own inner parts (a spin box's line, a text box's clear button) are
// told through their owner.
bool IsQtPart(const QWidget& control) {
  const QObject* owner = control.parent();
  return control.objectName().startsWith(u"qt_") || qobject_cast<const QLineEdit*>(owner) ||
         qobject_cast<const QAbstractSpinBox*>(owner);
}

// Every control a user can act on in `window`: "" when each has a name and
// the role of its kind, else what is wrong.
QStringList Unnamed(QWidget& window) {
  // One control can add several entries, for example a missing name and a wrong role. An empty
  // list means the window passes.
  QStringList faults;
  for (QWidget* control : window.findChildren<QWidget*>()) {
    // The tab bar inside a QTabWidget has a name starting with "qt_", so without this exception
    // its tabs would be skipped as an inner part.
    if (IsQtPart(*control) && !qobject_cast<QTabBar*>(control)) continue;
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                   [control](const Kind& k) { return control->inherits(k.className); });
    // Widgets outside the table, such as labels and plain containers, are not checked.
    if (kind == std::end(kKinds)) continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    const QString label = QString::fromLatin1(control->metaObject()->className()) + u' ' + control->objectName();
    if (!accessible) {
      faults << label + u": not accessible";
      // The checks below read through the interface, so a control without one ends here.
      continue;
    }
    if (accessible->text(QAccessible::Name).trimmed().isEmpty()) faults << label + u": no name";
    if (!kind->roles.contains(accessible->role())) faults << label + u": role " + QString::number(accessible->role());
    // A name on the bar says nothing about its tabs, so each child interface is asked for its own.
    if (qobject_cast<QTabBar*>(control)) {
      for (int tab = 0; tab < accessible->childCount(); ++tab)
        if (accessible->child(tab)->text(QAccessible::Name).isEmpty()) faults << label + u": a tab without a name";
    }
  }
  return faults;
}

TEST_F(LobbyTest, EveryControlOfEveryWindowHasANameAndItsRole) {
  ui::frmStart splash;
  for (const NamedWindow& window : EveryWindow(windows(), splash)) {
    EXPECT_EQ(Unnamed(*window.widget), QStringList()) << window.name;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.widget);
    // An ASSERT, because the next lines use the pointer; a failure here ends the test without
    // looking at the remaining windows.
    ASSERT_NE(accessible, nullptr);
    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << window.name;
    EXPECT_NE(accessible->text(QAccessible::Name), u"Form1") << window.name;
    EXPECT_EQ(accessible->role(), QAccessible::Window) << window.name;  // a window, said to open as one
  }
}

// Exact names for controls whose purpose must be told without a caption; the sweep above only asks
// that a name is not empty.
TEST_F(LobbyTest, ShortNamesWhereNoCaptionSaysIt) {
  struct Case {
    QWidget* control;
    const char16_t* name;
  };
  ui::frmMain& window = lobby();
  const Case cases[] = {
      {window.txtChat, u"Chat log"},
      {window.txtMsg, u"Chat input"},
      {window.lstPlayers, u"Players"},
      {window.lstRooms, u"Rooms"},
      {window.lstFriends, u"Friends"},
      {windows().frmLogin().txtName, u"User Name"},
      {windows().frmLogin().txtPass, u"Password"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QAccessible::queryAccessibleInterface(c.control)->text(QAccessible::Name), QString::fromUtf16(c.name))
        << c.control->objectName().toStdString();
}

TEST_F(LobbyTest, PasswordBoxesReportThemselvesAsPasswords) {
  ui::frmAccount& account = windows().frmAccount();
  for (QLineEdit* box : {windows().frmLogin().txtPass, account.txtPassword, windows().frmDeleteAccount().txtPass})
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(box)->state().passwordEdit) << box->objectName().toStdString();
  // The counterpart: a plain text box must not carry the flag, or the checks above would prove
  // nothing.
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(windows().frmLogin().txtName)->state().passwordEdit);
  account.chkShowPassword->setChecked(true);  // shown as typed: no longer a password box
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(account.txtPassword)->state().passwordEdit);
}

TEST_F(LobbyTest, StatusAndSplashTextsAreReadable) {
  // The text is set through the network module and read back from the status window, so this
  // covers the way between them as well as the label.
  modClientTCP::SetStatus(QStringLiteral("Connecting to server..."));
  ui::frmSendGetData& status = windows().frmSendGetData();
  EXPECT_EQ(QAccessible::queryAccessibleInterface(status.lblStatus)->text(QAccessible::Name),
            u"Connecting to server...");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&status)->text(QAccessible::Name), u"Vintrel status");
  ui::frmStart splash;
  splash.SetStartStatus(QStringLiteral("Loading forms..."));
  QAccessibleInterface* line = QAccessible::queryAccessibleInterface(splash.lblStatus);
  EXPECT_EQ(line->role(), QAccessible::StaticText);
  EXPECT_EQ(line->text(QAccessible::Name), u"Loading forms...");
}

// The key goes to the given widget, so the callers need not give it the focus first.
void Press(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(control, key, modifiers);
}

TEST_F(LobbyTest, EnterOnAPlayerOrAFriendAsksForTheProfile) {
  connectLobby();
  ui::frmMain& window = lobby();
  window.players->Replace({QStringLiteral("ann"), QStringLiteral("bob")});
  window.SetFriends({{QStringLiteral("cy"), true}});
  window.lstPlayers->setCurrentIndex(window.players->index(1));
  Press(window.lstPlayers, Qt::Key_Return);
  // Clears the current row, so that the next key finds nobody to ask about.
  window.lstPlayers->setCurrentIndex(QModelIndex());
  Press(window.lstPlayers, Qt::Key_Enter, Qt::KeypadModifier);  // nobody selected: nothing asked
  window.lstFriends->setCurrentRow(0);
  Press(window.lstFriends, Qt::Key_Enter, Qt::KeypadModifier);
  modClientTCP::SendOnlineList();  // a marker after what the keys sent
  // The order shows which key sent what: bob from Return in the player list, cy from the keypad's
  // Enter in the friend list, then the marker. A request sent while nobody was selected would add
  // bytes and break the comparison.
  const QByteArray expected =
      Wire::Message({"PLAYERSTATSPACKET", "bob"}) + Wire::Message({"PLAYERSTATSPACKET", "cy"}) + Wire::kOnlineList;
  EXPECT_EQ(receivedAfterConnect(expected.size() + 1), expected);
}

TEST_F(LobbyTest, MenuKeyOpensThePlayerMenuAndTheChatMenu) {
  ui::frmMain& window = lobby();
  window.show();
  window.players->Replace({QStringLiteral("ann")});
  window.lstPlayers->setCurrentIndex(window.players->index(0));
  struct Case {
    QWidget* control;
    QMenu* menu;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Case cases[] = {{window.lstPlayers, window.MenuPlayerList, Qt::Key_Menu, Qt::NoModifier},
                        {window.lstPlayers, window.MenuPlayerList, Qt::Key_F10, Qt::ShiftModifier},
                        {window.txtChat, window.MenuChat, Qt::Key_Menu, Qt::NoModifier},
                        {window.txtChat, window.MenuChat, Qt::Key_F10, Qt::ShiftModifier}};
  for (const Case& c : cases) {
    Press(c.control, c.key, c.modifiers);
    EXPECT_TRUE(c.menu->isVisible()) << c.control->objectName().toStdString();
    // Two rows share each menu. Left open by the Menu key, it would let the Shift+F10 row pass
    // without that key doing anything.
    c.menu->hide();
  }
  Press(window.txtChat, Qt::Key_F10);  // F10 alone is the menu bar's, not the log's
  EXPECT_FALSE(window.MenuChat->isVisible());
}

TEST_F(LobbyTest, EscapeClosesProfileGamesListAndAboutAndFocusGoesBackToTheInput) {
  ui::frmMain& window = lobby();
  window.show();
  QApplication::setActiveWindow(&window);
  // A QPointer turns null when its window is deleted, so the end of the test can check for
  // deletion without touching a dead object.
  QPointer<ui::frmProfile> profile = &windows().CreateNew<ui::frmProfile>();
  QPointer<ui::frmAbout> about = &windows().CreateNew<ui::frmAbout>();
  ui::frmGamesList& games = windows().frmGamesList();
  for (QWidget* small : std::initializer_list<QWidget*>{profile, about, &games}) {
    // Puts the focus somewhere other than the input, so finding it there afterwards shows that
    // closing the window moved it.
    window.lstPlayers->setFocus();
    small->show();
    QApplication::setActiveWindow(small);
    Press(small, Qt::Key_Escape);
    EXPECT_FALSE(small->isVisible()) << small->metaObject()->className();
    // The focus may come back only after further events, so it is polled for up to two seconds
    // instead of being read once.
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == window.txtMsg; }, 2000))
        << small->metaObject()->className();
  }
  // Runs the pending deletions first; until then a closed window can still exist and its QPointer
  // is not null.
  RunDeferredDeletes();
  EXPECT_TRUE(profile.isNull());
  EXPECT_TRUE(about.isNull());
  EXPECT_NE(windows().Find<ui::frmGamesList>(), nullptr);  // hidden, as its OK does, not unloaded
}

}  // namespace
