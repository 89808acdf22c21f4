/*
 * Drives the lobby window's menus, its Apply handler and its close request, and compares what
 * comes out: bytes on the socket, text in the input box, config.ini, stored settings, media
 * commands, boxes and the count of program ends. The tests but the last share the LobbyTest
 * fixture, which holds the program, its windows and the connection. Those that compare bytes
 * connect first, and what they read is counted from the connection on, so a second read holds the
 * first one's bytes too. The last test makes a new program for each case, since an end or a
 * refusal must be counted from zero.
 */
#include "LobbyFixture.h"
#include "audio/modSound.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "platform/Socket.h"
#include "platform/UserSettings.h"
#include "support/Wire.h"
#include "ui/PlayerListModel.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmGamesList.h"
#include "ui/frmLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>

namespace {

using Staff = ui::frmMain::StaffMenu;

TEST_F(LobbyTest, MenuBarHoldsTheShownMenusInOrderAndNeitherPopUp) {
  // Only visible entries are gathered, so a hidden menu in the bar does not fail the comparison;
  // the order is that of the bar itself.
  QStringList titles;
  for (QAction* action : lobby().menuBar()->actions())
    if (action->isVisible()) titles << action->text();
  EXPECT_EQ(titles, (QStringList{QStringLiteral("&Options"), QStringLiteral("&Games"), QStringLiteral("&Help"),
                                 QStringLiteral("&Guild"), QStringLiteral("Player List Popup")}));
  const QList<QAction*> options = lobby().mnuOpt->actions();
  // The size is asserted, not just expected, because the lines below index up to 7 and would read
  // past a shorter list.
  ASSERT_EQ(options.size(), 8);
  EXPECT_TRUE(options[2]->isSeparator());
  EXPECT_EQ(options[3], lobby().mnuSave);
  // Preferences comes before Exit, each with a separator above it, as
  // desktop programs place them.
  EXPECT_TRUE(options[4]->isSeparator());
  EXPECT_EQ(options[5], lobby().mnuPreferences);
  EXPECT_EQ(options[5]->text(), QStringLiteral("&Preferences\u2026"));
  EXPECT_TRUE(options[6]->isSeparator());
  EXPECT_EQ(options[7], lobby().mnuExit);
  EXPECT_EQ(options[7]->text(), QStringLiteral("E&xit"));
  // This looks at every action in the bar, hidden ones included, so a pop-up menu may not be in
  // the bar even out of sight.
  EXPECT_FALSE(lobby().menuBar()->actions().contains(lobby().MenuChat->menuAction()));
  EXPECT_FALSE(lobby().menuBar()->actions().contains(lobby().menuPopup->menuAction()));
}

TEST_F(LobbyTest, StaffItemsCarryTheirCaptionsAndPutTheirTextIntoTheInputBox) {
  struct Item {
    Staff menu;
    int index;
    const char* caption;
    const char* text;
  };
  // The menus differ in more than length: Banlist has its mnemonic on B for Creator and on l for
  // Developer and Programmer, so captions are compared with the ampersand in place. Texts that end
  // in a space leave room for the argument to be typed.
  const Item items[] = {
      {Staff::Creator, 0, "&Kick", "/kick "},
      {Staff::Creator, 1, "&Ban", "/ban "},
      {Staff::Creator, 2, "&Banlist", "/banlist"},
      {Staff::Creator, 3, "Set &MOTD", "/motd "},
      {Staff::Creator, 4, "&Set Access", "/setaccess "},
      {Staff::Creator, 5, "&Destroy Banlist", "/destroybanlist"},
      {Staff::Creator, 6, "&Global MSG", "\"\""},
      {Staff::Creator, 7, "&Admin MSG", "= "},
      {Staff::Developer, 0, "&Kick", "/kick "},
      {Staff::Developer, 1, "&Ban", "/ban "},
      {Staff::Developer, 2, "Ban&list", "/banlist"},
      {Staff::Developer, 3, "&Set MOTD", "/motd "},
      {Staff::Developer, 4, "&Global MSG", "\"\""},
      {Staff::Developer, 5, "&Admin MSG", "= "},
      {Staff::Programmer, 0, "&Kick", "/kick "},
      {Staff::Programmer, 1, "&Ban", "/ban "},
      {Staff::Programmer, 2, "Ban&list", "/banlist"},
      {Staff::Programmer, 3, "&Global MSG", "\"\""},
      {Staff::Programmer, 4, "&Admin MSG", "= "},
      {Staff::Moniter, 0, "&Kick", "/kick "},
      {Staff::Moniter, 1, "&Ban", "/ban "},
      {Staff::Moniter, 2, "&Admin MSG", "= "},
  };
  ui::frmMain& window = lobby();
  // A widget has the keyboard focus only in the active window, so without these two lines the
  // hasFocus check below could not hold.
  window.show();
  QApplication::setActiveWindow(&window);
  const QList<QAction*>* arrays[] = {&window.mnuCreator, &window.mnuDeveloper, &window.mnuProgrammer,
                                     &window.mnuMoniter};
  const int sizes[] = {8, 6, 5, 3};
  for (int menu = 0; menu < 4; ++menu) EXPECT_EQ(arrays[menu]->size(), sizes[menu]);
  for (const Item& item : items) {
    SCOPED_TRACE(item.caption);
    QAction* action = arrays[int(item.menu)]->at(item.index);
    EXPECT_EQ(action->text(), QString::fromLatin1(item.caption));
    // Both the text and the focus are put elsewhere before each item, so that a row cannot pass on
    // what the row before it left behind. The item replaces "typed"; it does not append to it.
    window.txtMsg->setText(QStringLiteral("typed"));
    window.cmdApply->setFocus();
    action->trigger();
    EXPECT_EQ(window.txtMsg->text(), QString::fromLatin1(item.text));
    EXPECT_TRUE(window.txtMsg->hasFocus());
  }
  window.txtMsg->setText(QStringLiteral("typed"));
  // Moniter has three items, 0 to 2, so index 3 is one past the end: the handler must ignore it
  // and leave the text alone.
  window.StaffItem_Click(Staff::Moniter, 3);
  EXPECT_EQ(window.txtMsg->text(), QStringLiteral("typed"));
}

// Far past the 32,767 characters a line box takes by default.
TEST_F(LobbyTest, APastedLineIsSentWhole) {
  connectLobby();
  const QString line(100'000, u'x');
  lobby().txtMsg->insert(line);
  EXPECT_EQ(lobby().txtMsg->text().size(), line.size());
  lobby().cmdSend->click();
  // The 9 bytes around the line are "saymsg" (6), a zero byte after it, a zero byte after the text
  // and the closing byte, so 100,009 bytes are awaited here.
  EXPECT_EQ(receivedAfterConnect(line.size() + 9), Wire::Message({"saymsg", line.toLatin1()}));
}

TEST_F(LobbyTest, ApplyWritesTheElevenValuesInOrder) {
  // Starting from an empty file lets the whole result be compared byte for byte, with no other
  // section or key in the way.
  app.writeFile(QStringLiteral("config.ini"), {});
  ui::frmMain& window = lobby();
  window.chkPrompt->setChecked(true);
  window.chkMusic->setChecked(true);
  window.chkSound->setChecked(true);
  window.txtStart->setText(QStringLiteral(" a.mid "));
  window.txtSendGet->setText(QStringLiteral("b.mid"));
  window.txtMain->setText(QStringLiteral("c.mid"));
  window.txtJoinL->setText(QStringLiteral("jl.wav"));
  window.txtJoinR->setText(QStringLiteral("jr.wav"));
  // An empty value is still written, as "LeaveLobby=", rather than its key being left out.
  window.txtLeaveL->setText(QString());
  window.txtLeaveR->setText(QStringLiteral("lr.wav"));
  const QStringList before = app.program().platform().media->Commands();
  window.cmdApply_Click();
  // Prompt is the one value of the eleven kept in the user's settings; the other ten, five for
  // music and five for sound, go to config.ini.
  EXPECT_EQ(UserSettings::Read(QStringLiteral("Options"), QStringLiteral("Prompt")), QStringLiteral("1"));
  // Keys appear in the order written; a value with outer spaces is quoted.
  EXPECT_EQ(app.readFile(QStringLiteral("config.ini")),
            "[MUSIC]\nMusic=1\nLoop=0\nStart=\" a.mid \"\nSendGetData=b.mid\nMain=c.mid\n"
            "[SOUND]\nSound=1\nJoinLobby=jl.wav\nJoinRoom=jr.wav\nLeaveLobby=\nLeaveRoom=lr.wav\n");
  EXPECT_EQ(app.program().platform().media->Commands(), before);  // no music started or stopped
  EXPECT_FALSE(window.isVisible());
}

TEST_F(LobbyTest, LoginItemGoesBackToTheLoginWindowWithoutAskingOrEnding) {
  // With Prompt at 1 a close request asks first, so the empty list of boxes below shows that this
  // way out goes round the question.
  UserSettings::Write(QStringLiteral("Options"), QStringLiteral("Prompt"), QStringLiteral("1"));
  // Written before this test first asks for the lobby, so that the window finds the music settings
  // when it loads.
  app.writeFile(QStringLiteral("config.ini"), "[MUSIC]\r\nMusic=1\r\nMain=m.mid\r\n");
  connectLobby();
  ui::frmMain* window = &lobby();
  window->show();
  ASSERT_EQ(modSound::CurrentMusic(), QStringLiteral("m.mid"));
  window->mnuLogin->trigger();
  EXPECT_TRUE(app.dialogs->boxes.isEmpty());
  EXPECT_EQ(app.end->calls, 0);
  // Find only looks a window up, while frmMain() makes one when there is none; asking through
  // lobby() here would hide the very thing being checked.
  EXPECT_EQ(windows().Find<ui::frmMain>(), nullptr);  // not created anew
  ASSERT_NE(windows().Find<ui::frmLogin>(), nullptr);
  EXPECT_TRUE(windows().Find<ui::frmLogin>()->isVisible());
  EXPECT_TRUE(modSound::CurrentMusic().isEmpty());
  EXPECT_EQ(app.program().platform().media->Commands().last(), QStringLiteral("close all"));
  // The pointer taken earlier is read after the window has left the list of windows, so the object
  // has to outlive its removal until the event loop runs again.
  EXPECT_FALSE(window->Relogging);
  EXPECT_EQ(window->Connection().LobbySocket().State(), Socket::kClosed);
}

TEST_F(LobbyTest, GameListIsAskedForOnceBetweenLoadStepsAndOnlyWhileConnected) {
  lobby().mnuList->trigger();
  EXPECT_EQ(windows().Find<ui::frmGamesList>(), nullptr);  // not connected: nothing at all
  EXPECT_FALSE(lobby().GamesRequested);

  connectLobby();
  const QByteArray request = Wire::Message({"GAMESLIST"});
  lobby().mnuList->trigger();
  lobby().mnuList->trigger();
  // One byte more than a single request is asked for, so a second request from the second click
  // would show up in the comparison.
  EXPECT_EQ(receivedAfterConnect(request.size() + 1), request);
  ASSERT_NE(windows().Find<ui::frmGamesList>(), nullptr);
  EXPECT_TRUE(windows().Find<ui::frmGamesList>()->isVisible());

  lobby().Load();  // a new login: the online list goes out, and the games list may be asked for again
  lobby().mnuList->trigger();
  // The read starts again from the connection, so the first request stands in front: request,
  // online list, request.
  const QByteArray again = request + Wire::kOnlineList + request;
  EXPECT_EQ(receivedAfterConnect(again.size() + 1), again);
}

TEST_F(LobbyTest, ProfileAndBuddyAskAboutTheSelectedPlayer) {
  struct Case {
    bool profile;
    int selected;  // -1: none
    QByteArray bytes;
  };
  const Case cases[] = {{true, 1, Wire::Message({"PLAYERSTATSPACKET", " bob "})},
                        {true, -1, Wire::Message({"PLAYERSTATSPACKET", ""})},
                        {false, 0, Wire::Message({"FRIENDSRCOOL", "ann"})},
                        {false, -1, Wire::Message({"FRIENDSRCOOL", ""})}};
  connectLobby();
  lobby().players->Replace({QStringLiteral("ann"), QStringLiteral(" bob ")});
  // The four rows go over one connection and are compared in one piece at the end, which checks
  // their order as well as their bytes.
  QByteArray expected;
  for (const Case& c : cases) {
    // Row -1 gives an invalid index, which clears the selection; the packet is then still sent,
    // with an empty name. The spaces around " bob " must reach the server untouched.
    lobby().lstPlayers->setCurrentIndex(lobby().players->index(c.selected));
    (c.profile ? lobby().MenuProfile : lobby().mnuBuddy)->trigger();
    expected += c.bytes;
  }
  EXPECT_EQ(receivedAfterConnect(expected.size() + 1), expected);
}

TEST_F(LobbyTest, WebsitePrivateMsgGuildAndPopupItemsDoNothing) {
  connectLobby();
  ui::frmMain& window = lobby();
  window.players->Replace({QStringLiteral("ann")});
  window.lstPlayers->setCurrentIndex(window.players->index(0));
  // Counted before the items are triggered, so that a window opened by one of them shows as a
  // difference.
  const int topLevels = int(QApplication::topLevelWidgets().size());
  for (QAction* item :
       {window.mnuWebsite, window.MenuPM, window.mnuNewGuild, window.mnuShaman, window.mnuTrainer, window.mnuMember,
        window.mnuTrainee, window.mnuDisown, window.mnuLeave, window.mnuHelp, window.menuVisible, window.menuExit})
    item->trigger();
  modClientTCP::SendOnlineList();  // a marker: whatever the items sent would arrive before it
  // The marker is "ONLINELIST" (10), a zero byte and the closing byte, 12 in all. Had an item sent
  // anything, the first 12 bytes would be different.
  EXPECT_EQ(receivedAfterConnect(12), Wire::kOnlineList);
  EXPECT_EQ(int(QApplication::topLevelWidgets().size()), topLevels);
  EXPECT_TRUE(app.dialogs->boxes.isEmpty());
  EXPECT_EQ(windows().Find<ui::frmMain>(), &window);
}

TEST_F(LobbyTest, DeleteAccountShowsTheOneDeleteAccountWindow) {
  lobby().mnuDelete->trigger();
  ui::frmDeleteAccount* first = windows().Find<ui::frmDeleteAccount>();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  // A second click has to find the window already there: the same pointer comes back, not a second
  // window.
  lobby().mnuDelete->trigger();
  EXPECT_EQ(windows().Find<ui::frmDeleteAccount>(), first);
}

TEST(LobbyCloseTest, CloseRequestFollowsTheStoredPromptSetting) {
  struct Case {
    const char* stored;  // nullptr: never written
    bool exitItem;       // false: the close box
    int answer;          // 0: no box expected
    bool ends;
  };
  // A missing value counts as "0": no question, and the program ends. With "1" the answer decides,
  // and the Exit item takes the same path as the close box.
  const Case cases[] = {{"1", false, Dialogs::kYes, true},
                        {"1", false, Dialogs::kNo, false},
                        {"1", true, Dialogs::kNo, false},
                        {"0", false, 0, true},
                        {"0", true, 0, true},
                        {nullptr, false, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "missing");
    TestProgram fresh;
    if (c.stored)
      UserSettings::Write(QStringLiteral("Options"), QStringLiteral("Prompt"), QString::fromLatin1(c.stored));
    ui::frmMain& window = fresh.program().windows().frmMain();
    window.chkPrompt->setChecked(true);  // not applied: the stored value rules
    window.show();
    // An answer is queued only where a box is expected, and the number of boxes is checked below,
    // so an unexpected question fails the case.
    if (c.answer) fresh.dialogs->answers.push_back(c.answer);
    if (c.exitItem)
      window.mnuExit->trigger();
    else
      window.close();
    ASSERT_EQ(fresh.dialogs->boxes.size(), c.answer ? 1 : 0);
    if (c.answer) {
      EXPECT_EQ(fresh.dialogs->boxes[0].text, QStringLiteral("Are you sure you want to quit?"));
      EXPECT_EQ(fresh.dialogs->boxes[0].title, QStringLiteral("Orblane"));
      EXPECT_EQ(fresh.dialogs->boxes[0].buttons, Dialogs::Buttons::YesNo);
    }
    // The end is a counter here, so the test runs on after it and can look at the window.
    EXPECT_EQ(fresh.end->calls, c.ends ? 1 : 0);
    // Ending is at once, without teardown; a refusal keeps the window as it was.
    EXPECT_EQ(fresh.program().windows().Find<ui::frmMain>(), &window);
    EXPECT_TRUE(window.isVisible());
    // The stored settings outlast the TestProgram. Without clearing them, the last case, which
    // needs Prompt to be missing, would find the "0" of the case before it.
    QSettings(QStringLiteral("Vintrel"), QStringLiteral("Vintrel")).clear();
  }
}

}  // namespace
