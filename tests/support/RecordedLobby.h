#pragma once

#include "lobby/WindowsView.h"
#include "support/LogicProgram.h"
#include "support/MemorySocket.h"
#include "support/TextPrinting.h"
#include "support/Wire.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

using Wire::Message;

// A fresh logic program whose lobby connection lives in memory and is
// connected: the server's bytes arrive through the real receive path into
// the real handlers, which act on recording views; what the client sends is
// read back. The lobby "window" exists.
class RecordedLobbyTest : public testing::Test {
 protected:
  RecordedLobbyTest();

  RecordingViews& views() { return app.views; }
  void receive(const QByteArray& bytes) { socket->arrive(bytes); }
  // What the client sent since the last call.
  QByteArray takeSent();
  bool shown(lobby::Window window) const { return app.views.shown(window); }
  // The texts of the chat lines added since the last call.
  QStringList takeLineTexts();
  // Everything a message could change, as text lines to compare.
  QStringList observable();
  // Time that moves only when the test says so, from here on; for the
  // fixture's members, which take the ticks as they are built.
  FakeTicks* useFakeTicks();

  LogicProgram app;
  MemorySocket* socket = nullptr;
};
