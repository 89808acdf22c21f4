/*
 * Drives the client's own windows against a running server and checks both sides: what the windows
 * and dialog boxes show, and what the server's log records. Each test creates its accounts first,
 * because a login needs one, and then waits with a time limit, since answers arrive over the
 * network. Where someone else must act or listen, a RawPlayer joins on a second connection, so a
 * chat line or a kick is seen from both ends.
 */
#include "ClientWindows.h"
#include "LobbySession.h"
#include "RawPlayer.h"
#include "ui/PlayerListModel.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmGamesList.h"
#include "ui/frmProfile.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST_F(LobbySession, ANewUserCreatesAnAccountLogsInChatsAndLooksAround) {
  createAccount(u"ann"_s, u"pw ann"_s);
  ASSERT_TRUE(waitUntil([&] { return server.log().contains(u"account created"_s); }, 20000))
      << server.log().toStdString();

  logIn(u"ann"_s, u"pw ann"_s);
  ASSERT_TRUE(inLobbyAs(u"ann"_s)) << state();
  EXPECT_FALSE(windows().frmLogin().isVisible());

  RawPlayer bob(server.port());
  ASSERT_TRUE(bob.createAccount(u"bob"_s, u"pw bob"_s));
  ASSERT_TRUE(bob.logIn(u"bob"_s, u"pw bob"_s));
  EXPECT_TRUE(playerListed(u"bob"_s));

  bob.send({u"saymsg"_s, u"hello ann"_s});
  EXPECT_TRUE(chatShows(u"hello ann"_s));

  lobby()->txtMsg->setText(u"hi bob"_s);
  lobby()->cmdSend->click();
  bool heard = false;
  // The lobby sends a player's own line back too, so the first saymsg bob reads may be his "hello
  // ann". Each turn takes the next saymsg, and a timeout gives an empty list, whose value(1) is an
  // empty string and does not match.
  for (int i = 0; i < 5 && !heard; ++i) {
    const QStringList line = bob.waitFor(u"saymsg");
    heard = line.value(1).contains(u"hi bob"_s);
  }
  EXPECT_TRUE(heard);

  // indexOf gives -1 for a name that is not listed, so the assertion must stop the test before the
  // row is used as an index.
  const qsizetype bobRow = lobby()->players->Names().indexOf(u"bob"_s);
  ASSERT_GE(bobRow, 0);
  lobby()->lstPlayers->setCurrentIndex(lobby()->players->index(int(bobRow)));
  lobby()->MenuProfile->trigger();
  ASSERT_TRUE(waitUntil([] { return !OpenWindows<ui::frmProfile>().isEmpty(); }, 10000));
  EXPECT_EQ(OpenWindows<ui::frmProfile>().first()->lblName->text(), u"bob"_s);

  lobby()->mnuList->trigger();
  ASSERT_TRUE(
      waitUntil([&] { return windows().Find<ui::frmGamesList>() && windows().frmGamesList().isVisible(); }, 10000));
  // The window can be visible before the server's list has come, hence a second wait.
  EXPECT_TRUE(waitUntil([&] { return windows().frmGamesList().lstGames->count() > 0; }, 10000));
}

// The account windows keep what was typed until the server has done the
// request; the click returns once its answer has been shown.
TEST_F(LobbySession, TheAccountWindowsAreEmptiedOnlyOnceTheServerHasDoneTheRequest) {
  ui::frmAccount& account = windows().frmAccount();
  createAccount(u"ann"_s, u"pw ann"_s);
  ASSERT_TRUE(server.log().contains(u"account created"_s)) << state();
  EXPECT_TRUE(account.txtName->text().isEmpty());
  EXPECT_TRUE(account.txtPassword->text().isEmpty());
  createAccount(u"ann"_s, u"pw two"_s);  // the name is taken now
  ASSERT_TRUE(client.dialogs->boxes.last().text.contains(u"taken"_s)) << state();
  EXPECT_EQ(account.txtName->text(), u"ann"_s);
  EXPECT_EQ(account.txtPassword->text(), u"pw two"_s);

  ui::frmLogin& login = windows().frmLogin();
  login.txtName->setText(u"ann"_s);
  login.txtPass->setText(u"pw ann"_s);
  ui::frmDeleteAccount& form = windows().frmDeleteAccount();
  // The wrong password goes first, because the account must still exist for the second row. After
  // "wrong" both windows keep their text; after "pw ann" the delete window's password and both
  // login fields are empty.
  const std::pair<QString, bool> rows[] = {{u"wrong"_s, false}, {u"pw ann"_s, true}};
  for (const auto& [password, deleted] : rows) {
    form.txtName->setText(u"ann"_s);
    form.txtPass->setText(password);
    // The answer has to be ready before the click, which returns only after the whole exchange is
    // over.
    client.dialogs->answers = {Dialogs::kYes};
    form.cmdDelete->click();
    ASSERT_EQ(server.log().contains(u"account deleted ann"_s), deleted) << state();
    EXPECT_EQ(form.txtPass->text(), deleted ? QString() : password);
    EXPECT_EQ(login.txtName->text(), deleted ? QString() : u"ann"_s);
    EXPECT_EQ(login.txtPass->text(), deleted ? QString() : u"pw ann"_s);
  }
}

TEST_F(LobbySession, AKickSendsThePlayerBackToTheLoginWindow) {
  RawPlayer mod(server.port());
  ASSERT_TRUE(mod.createAccount(u"mod"_s, u"pw mod"_s));
  // The grant needs an existing account and comes before the login, so the session that sends the
  // kick starts with the new rank.
  ASSERT_TRUE(server.grant(u"mod"_s, 3));
  ASSERT_TRUE(mod.logIn(u"mod"_s, u"pw mod"_s));

  createAccount(u"ann"_s, u"pw ann"_s);
  ASSERT_TRUE(waitUntil([&] { return server.log().contains(u"account created"_s); }, 20000));
  logIn(u"ann"_s, u"pw ann"_s);
  ASSERT_TRUE(inLobbyAs(u"ann"_s)) << state();

  mod.send({u"KICKPLAYER"_s, u"ann"_s});
  EXPECT_TRUE(waitUntil([&] { return windows().frmLogin().isVisible() && !lobby()->isVisible(); }, 10000));
  ASSERT_FALSE(client.dialogs->boxes.isEmpty());  // the alert said why
  EXPECT_EQ(client.end->calls, 0);
}

}  // namespace
