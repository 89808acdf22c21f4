#pragma once

#include "app/Program.h"
#include "support/TestProgram.h"
#include "ui/Windows.h"
#include "ui/frmMain.h"

#include <QAction>

#include <gtest/gtest.h>

// A fresh program with the lobby window not yet created.
class LobbyTest : public testing::Test {
 protected:
  ui::Windows& windows() { return app.program().windows(); }
  ui::frmMain& lobby() { return windows().frmMain(); }
  // Connects the lobby's socket to the loopback peer.
  void connectLobby();
  // What the peer received after the connection, once `size` bytes are there.
  QByteArray receivedAfterConnect(qsizetype size);

  TestProgram app;
};
