/*
 * Test fixture that drives the client's windows as a user would, by filling in fields and clicking
 * buttons, while a separate server process answers. SetUp() points the client at the server's
 * port, so it has to run before any login. createAccount() and logIn() only click and do not check
 * the outcome; a test follows them with a polling check such as inLobbyAs(), and adds state() to
 * the message when that fails.
 */
#pragma once

#include "LobbyServerProcess.h"
#include "TestProgram.h"
#include "WaitUntil.h"
#include "chatview/ChatLogView.h"
#include "ui/PlayerListModel.h"
#include "ui/Windows.h"
#include "ui/frmAccount.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>

// The real client, in this process, against the real server executable.
class LobbySession : public ::testing::Test {
 protected:
  LobbySession() = default;
  explicit LobbySession(LobbyServerProcess::DefaultDataFolder folder) : server(folder) {}

  void SetUp() override {
    ASSERT_TRUE(server.started()) << server.log().toStdString();
    // The server picked a free port, known only once it has started.
    client.program().platform().server.port = server.port();
  }

  ui::Windows& windows() { return client.program().windows(); }
  ui::frmMain* lobby() { return windows().Find<ui::frmMain>(); }

  void createAccount(const QString& name, const QString& password) {
    ui::frmAccount& account = windows().frmAccount();
    account.txtName->setText(name);
    account.txtPassword->setText(password);
    account.txtLocation->setText(QStringLiteral("Harbour Town"));
    account.txtRealName->setText(QStringLiteral("Ann Example"));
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
    // Reads the boxes the client's dialogs recorded, so an error shown to the user appears in the
    // failure message.
    QString text = QStringLiteral("server log:\n") + server.log() + QStringLiteral("\nboxes:");
    for (const auto& box : client.dialogs->boxes) text += QStringLiteral("\n  ") + box.text;
    if (lobby())
      text += QStringLiteral("\nlobby: ") + lobby()->windowTitle() +
              (lobby()->isVisible() ? QStringLiteral(" (shown)") : QStringLiteral(" (hidden)"));
    return text.toStdString();
  }

  // The lobby is shown with the caption loginok gives it, naming the player.
  bool inLobbyAs(const QString& name) {
    return waitUntil(
        [&] {
          // Looks the lobby up again on every poll, as it may not exist yet. For "ann" the caption
          // must be exactly "Vintrel Lobby - Main Lobby [ann]".
          return lobby() && lobby()->isVisible() &&
                 lobby()->windowTitle() == QStringLiteral("Vintrel Lobby - Main Lobby [") + name + u']';
        },
        20000);
  }

  bool chatShows(const QString& text) {
    // Matches anywhere in the whole chat text, so an earlier line with the same words also
    // satisfies it.
    return waitUntil([&] { return lobby() && lobby()->txtChat->toPlainText().contains(text); }, 10000);
  }

  bool playerListed(const QString& name) {
    return waitUntil([&] { return lobby() && lobby()->players->Names().contains(name); }, 10000);
  }

  // Declared before client and so destroyed after it: the server is still there while the client
  // is torn down.
  LobbyServerProcess server;
  TestProgram client;
};
