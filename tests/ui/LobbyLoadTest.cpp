/*
 * Checks what the lobby's load step makes of config.ini, the user settings and the local player's
 * guild, rank and access level. Creating the lobby runs the step once, so a test that looks at a
 * new window sets files and state before calling lobby(); others change them afterwards and call
 * Load() again on the same window. Where a fresh window is needed on each pass, the lobby is
 * unloaded and its deferred delete run first.
 */
#include "LobbyFixture.h"
#include "audio/modSound.h"
#include "data/modTypes.h"
#include "platform/UserSettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kPrompt = QStringLiteral("Prompt");

// One value serves all three flags, Music, Loop and Sound. The spaces around g.mid are there to be
// trimmed on reading.
QByteArray configWithFlags(const QByteArray& value) {
  return "[MUSIC]\r\nMusic=" + value + "\r\nLoop=" + value +
         "\r\nStart=s.mid\r\nSendGetData= g.mid \r\nMain=m.mid\r\n" + "[SOUND]\r\nSound=" + value +
         "\r\nJoinLobby=jl.wav\r\nJoinRoom=jr.wav\r\nLeaveLobby=ll.wav\r\n" + "LeaveRoom=lr.wav\r\n";
}

TEST_F(LobbyTest, LoadStepShowsEachStoredFlagAsACheckBoxTakesIt) {
  struct Case {
    const char* stored;  // nullptr: the Prompt setting never written
    Qt::CheckState shown;
  };
  // The stored numbers are not Qt's own: 1 is checked and 2 partly checked, while
  // Qt::PartiallyChecked is 1 and Qt::Checked is 2. A cast would swap them. Spaces are ignored,
  // and text or a number out of range counts as unchecked.
  const Case cases[] = {{"1", Qt::Checked},   {"0", Qt::Unchecked},    {"2", Qt::PartiallyChecked},
                        {" 1 ", Qt::Checked}, {"", Qt::Unchecked},     {"x", Qt::Unchecked},
                        {"3", Qt::Unchecked}, {nullptr, Qt::Unchecked}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "missing");
    app.writeFile(QStringLiteral("config.ini"), configWithFlags(c.stored ? QByteArray(c.stored) : QByteArray()));
    // The prompt flag lives in the user settings, the other three in config.ini, so both get the
    // same value.
    if (c.stored) UserSettings::Write(kOptions, kPrompt, QString::fromLatin1(c.stored));
    lobby().Load();
    for (QCheckBox* box : {lobby().chkPrompt, lobby().chkMusic, lobby().chkLoop, lobby().chkSound})
      EXPECT_EQ(box->checkState(), c.shown) << box->objectName().toStdString();
  }
}

TEST_F(LobbyTest, LoadStepFillsTheFileBoxesAndASecondRunReplacesUnappliedEdits) {
  app.writeFile(QStringLiteral("config.ini"), configWithFlags("1"));
  ui::frmMain& window = lobby();
  const std::pair<QLineEdit*, const char*> expected[] = {{window.txtStart, "s.mid"},  {window.txtSendGet, "g.mid"},
                                                         {window.txtMain, "m.mid"},   {window.txtJoinL, "jl.wav"},
                                                         {window.txtJoinR, "jr.wav"}, {window.txtLeaveL, "ll.wav"},
                                                         {window.txtLeaveR, "lr.wav"}};
  for (const auto& [box, text] : expected) {
    EXPECT_EQ(box->text(), QString::fromLatin1(text)) << box->objectName().toStdString();
    // Each box is changed after its first check, so the second loop passes only if Load() writes
    // all of them again.
    box->setText(QStringLiteral("edited"));
  }
  window.chkMusic->setCheckState(Qt::Unchecked);
  window.Load();
  for (const auto& [box, text] : expected) EXPECT_EQ(box->text(), QString::fromLatin1(text));
  EXPECT_EQ(window.chkMusic->checkState(), Qt::Checked);
}

TEST_F(LobbyTest, LoadStepPlaysTheLobbyTune) {
  app.writeFile(QStringLiteral("config.ini"), configWithFlags("1"));
  // Creating the window is enough to start the tune; Load() is not called here.
  lobby();
  EXPECT_EQ(modSound::CurrentMusic(), QStringLiteral("m.mid"));
}

TEST_F(LobbyTest, GuildItemsFollowTheGuildAndRank) {
  struct Case {
    const char* guild;
    std::uint8_t rank;
    bool enabledWithoutNewGuildAndHelp;  // Shaman, Trainer, Member, Trainee, Disown, Leave
  };
  // A guild name of spaces counts as none, even at rank 4. In a real guild a new window leaves the
  // six items enabled at rank 0 too.
  const Case cases[] = {
      {"", 0, false}, {"   ", 4, false}, {"Knights", 0, true}, {"Knights", 3, true}, {"Knights", 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guild);
    modTypes::state().LocalPlayer.Guild = QString::fromLatin1(c.guild);
    modTypes::state().LocalPlayer.GuildAccess = c.rank;
    ui::frmMain& window = lobby();
    for (QAction* item :
         {window.mnuShaman, window.mnuTrainer, window.mnuMember, window.mnuTrainee, window.mnuDisown, window.mnuLeave})
      EXPECT_EQ(item->isEnabled(), c.enabledWithoutNewGuildAndHelp) << item->text().toStdString();
    EXPECT_TRUE(window.mnuNewGuild->isEnabled());
    EXPECT_TRUE(window.mnuHelp->isEnabled());
    window.Relogging = true;
    ASSERT_TRUE(windows().Unload(window));
    // Without this the old window could still be there on the next pass, and its items would keep
    // the state of the case before.
    RunDeferredDeletes();
  }
}

TEST_F(LobbyTest, RanksThreeAndFourEnableTheirItemsAgainOnALaterLoadStep) {
  ui::frmMain& window = lobby();  // no guild: the rank items are disabled
  struct Case {
    std::uint8_t rank;
    std::vector<QAction*> enabled;
  };
  const Case cases[] = {
      {3, {window.mnuMember, window.mnuTrainee, window.mnuLeave}},
      {4,
       {window.mnuShaman, window.mnuTrainer, window.mnuMember, window.mnuTrainee, window.mnuDisown, window.mnuLeave}},
  };
  for (const Case& c : cases) {
    // All six start disabled, so the ones found enabled below were enabled by this Load() and not
    // left over from the case before.
    for (QAction* item :
         {window.mnuShaman, window.mnuTrainer, window.mnuMember, window.mnuTrainee, window.mnuDisown, window.mnuLeave})
      item->setEnabled(false);
    modTypes::state().LocalPlayer.Guild = QStringLiteral("Knights");
    modTypes::state().LocalPlayer.GuildAccess = c.rank;
    window.Load();
    for (QAction* item : {window.mnuShaman, window.mnuTrainer, window.mnuMember, window.mnuTrainee, window.mnuDisown,
                          window.mnuLeave}) {
      // Rank 3 gets back three items and rank 4 all six; those not listed must stay disabled.
      const bool expected = std::find(c.enabled.begin(), c.enabled.end(), item) != c.enabled.end();
      EXPECT_EQ(item->isEnabled(), expected) << int(c.rank) << " " << item->text().toStdString();
    }
  }
}

TEST_F(LobbyTest, EachAccessLevelShowsAtMostItsOwnStaffMenu) {
  // Levels 0 and 5 lie on either side of the four staff levels and show no staff menu.
  for (std::uint8_t level = 0; level <= 5; ++level) {
    SCOPED_TRACE(int(level));
    modTypes::state().LocalPlayer.Access = level;
    ui::frmMain& window = lobby();
    const std::pair<QMenu*, std::uint8_t> menus[] = {{window.mnuCreatorMenu, 4},
                                                     {window.mnuDeveloperMenu, 2},
                                                     {window.mnuProgrammerMenu, 3},
                                                     {window.mnuMoniterMenu, 1}};
    for (const auto& [menu, shownAt] : menus)
      EXPECT_EQ(menu->menuAction()->isVisible(), level == shownAt) << menu->title().toStdString();
    // Every level needs a new window, because a menu once shown stays visible through later load
    // steps.
    window.Relogging = true;
    ASSERT_TRUE(windows().Unload(window));
    RunDeferredDeletes();
  }
}

TEST_F(LobbyTest, LoadStepNeverHidesAStaffMenu) {
  modTypes::state().LocalPlayer.Access = 4;
  // Created at level 4, the window shows the creator menu; the step at level 1 adds its own menu
  // and leaves that one visible.
  ui::frmMain& window = lobby();
  modTypes::state().LocalPlayer.Access = 1;
  window.Load();
  EXPECT_TRUE(window.mnuCreatorMenu->menuAction()->isVisible());
  EXPECT_TRUE(window.mnuMoniterMenu->menuAction()->isVisible());
}

}  // namespace
