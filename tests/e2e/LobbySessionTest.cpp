#include "ClientWindows.h"
#include "LobbyServerProcess.h"
#include "RawPlayer.h"
#include "TestProgram.h"
#include "ui/Windows.h"
#include "ui/frmAccount.h"
#include "ui/frmGamesList.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"
#include "ui/frmProfile.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The real client, in this process, against the real server executable.
class LobbySession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.started()) << server.log().toStdString();
    client.program().platform().server.port = server.port();
  }

  ui::Windows& windows() { return client.program().windows(); }
  ui::frmMain* lobby() { return windows().find<ui::frmMain>(); }

  void createAccount(const QString& name, const QString& password) {
    ui::frmAccount& account = windows().frmAccount();
    account.txtName->setText(name);
    account.txtPassword->setText(password);
    account.txtLocation->setText(u"Harbour Town"_s);
    account.txtRealName->setText(u"Ann Example"_s);
    account.cmdCreate->click();
  }

  void logIn(const QString& name, const QString& password) {
    ui::frmLogin& login = windows().frmLogin();
    login.txtName->setText(name);
    login.txtPass->setText(password);
    login.cmdLogin->click();
  }

  // What went wrong, for a failure message.
  std::string state() {
    QString text = u"server log:\n"_s + server.log() + u"\nboxes:"_s;
    for (const auto& box : client.dialogs->boxes) text += u"\n  "_s + box.text;
    if (lobby()) text += u"\nlobby: "_s + lobby()->windowTitle() + (lobby()->isVisible() ? u" (shown)"_s : u" (hidden)"_s);
    return text.toStdString();
  }

  // The lobby is shown with the caption loginok gives it. No message names
  // the local player, so the brackets stay empty.
  // The caption names the player the login sent.
  bool inLobbyAs(const QString& name) {
    return waitUntil([&] {
      return lobby() && lobby()->isVisible() && lobby()->windowTitle() == u"Vintrel Lobby - Main Lobby [" + name + u"]";
    }, 20000);
  }

  bool chatShows(const QString& text) {
    return waitUntil([&] { return lobby() && lobby()->txtChat->toPlainText().contains(text); }, 10000);
  }

  bool playerListed(const QString& name) {
    return waitUntil([&] { return lobby() && !lobby()->lstPlayers->findItems(name, Qt::MatchExactly).isEmpty(); },
                     10000);
  }

  LobbyServerProcess server;
  TestProgram client;
};

TEST_F(LobbySession, ANewUserCreatesAnAccountLogsInChatsAndLooksAround) {
  createAccount(u"ann"_s, u"pw ann"_s);
  ASSERT_TRUE(waitUntil([&] { return server.log().contains(u"account created"_s); }, 20000)) << server.log().toStdString();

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
  for (int i = 0; i < 5 && !heard; ++i) {
    const QStringList line = bob.waitFor(u"saymsg");
    heard = line.value(1).contains(u"hi bob"_s);
  }
  EXPECT_TRUE(heard);

  const QList<QListWidgetItem*> bobs = lobby()->lstPlayers->findItems(u"bob"_s, Qt::MatchExactly);
  ASSERT_FALSE(bobs.isEmpty());
  lobby()->lstPlayers->setCurrentItem(bobs.first());
  lobby()->MenuProfile->trigger();
  ASSERT_TRUE(waitUntil([] { return !OpenWindows<ui::frmProfile>().isEmpty(); }, 10000));
  EXPECT_EQ(OpenWindows<ui::frmProfile>().first()->lblName->text(), u"bob"_s);

  lobby()->mnuList->trigger();
  ASSERT_TRUE(waitUntil([&] { return windows().find<ui::frmGamesList>() && windows().frmGamesList().isVisible(); },
                        10000));
  EXPECT_TRUE(waitUntil([&] { return windows().frmGamesList().lstGames->count() > 0; }, 10000));
}

TEST_F(LobbySession, AKickSendsThePlayerBackToTheLoginWindow) {
  RawPlayer mod(server.port());
  ASSERT_TRUE(mod.createAccount(u"mod"_s, u"pw mod"_s));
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
