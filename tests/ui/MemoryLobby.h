#pragma once

#include "support/MemorySocket.h"
#include "support/TestProgram.h"
#include "support/TextPrinting.h"
#include "support/Wire.h"
#include "ui/Windows.h"
#include "ui/frmMain.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

using Wire::Message;

// A fresh program whose lobby socket lives in memory and is connected: the
// server's bytes arrive through the real receive path into the real
// handlers and offscreen windows, and what the client sends is read back.
// The lobby window exists; its own first request is already taken.
class MemoryLobbyTest : public testing::Test {
 protected:
  MemoryLobbyTest();

  ui::Windows& windows() { return app.program().windows(); }
  ui::frmMain& lobby() { return windows().frmMain(); }
  void receive(const QByteArray& bytes) { socket->arrive(bytes); }
  // What the client sent since the last call.
  QByteArray takeSent();
  // Whether the window exists and is shown.
  template <class W>
  bool shown() {
    const W* window = windows().Find<W>();
    return window && window->isVisible();
  }
  // Everything a message could change, as text lines to compare.
  QStringList observable();

  TestProgram app;
  MemorySocket* socket = nullptr;
};

// The texts of a list box's entries, top to bottom.
class QAbstractItemView;
QStringList Entries(const QAbstractItemView& list);
