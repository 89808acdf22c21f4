// Arbitrary server bytes, cut into arbitrary pieces, through the receive path
// into the real handlers and offscreen windows. Every input gets a fresh
// program on the tests' own platform (its own program folder and config.ini),
// torn down afterwards, so one input cannot hide another's fault.
//
// Input layout: the first byte chooses the piece size (1 to 256 bytes); the
// rest is what the server sends. When that rest starts with the byte 0x01,
// the byte after it picks a row of the message layout table, whose
// well-formed message goes first: every kind of message is one step away.

#include "core/Ansi.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "support/LayoutTable.h"
#include "support/MemorySocket.h"
#include "support/TestProgram.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// The settings folders of the whole run, so the password key and the
// per-user preferences stay out of the user's own: emptied after each input,
// so that none starts from what another chose, and removed at exit.
std::filesystem::path settingsFolder;

void emptySettingsFolder() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(settingsFolder, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_AUDIODRIVER", "dummy");
  // Never destroyed: at exit, Qt's own statics may already be gone, and a
  // QApplication torn down after them crashes.
  new QApplication(*argc, *argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QTemporaryDir folder;  // 0700, as the runtime folder must be
  folder.setAutoRemove(false);
  settingsFolder = folder.path().toStdString();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(settingsFolder, ignored);
  });
  qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
  qputenv("XDG_DATA_HOME", folder.path().toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
  return 0;
}

namespace {

constexpr char kLayoutMark = '\x01';

// What the server sends: a well-formed message of the layout the input
// picks, then the rest of the input.
QByteArray ServerBytes(QByteArrayView input) {
  static const QList<LayoutRow> rows = LayoutRows();
  if (input.size() < 2 || input[0] != kLayoutMark) return input.toByteArray();
  const LayoutRow& row = rows[qsizetype(std::uint8_t(input[1])) % rows.size()];
  return Ansi::encode(row.encode()) + input.sliced(2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const qsizetype pieceSize = qsizetype(data[0]) + 1;
  const QByteArray stream = ServerBytes(QByteArrayView(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1));

  {
    TestProgram test({.realTicks = false});
    test.dialogs->eventPassesWhileOpen = 1;
    Program& program = test.program();
    program.platform().newSocket = [] {
      auto socket = std::make_unique<MemorySocket>();
      socket->state = Socket::kConnected;
      return socket;
    };
    program.windows().frmMain();
    for (qsizetype at = 0; at < stream.size(); at += pieceSize) {
      // A handler may have unloaded the lobby window, and its connection with it.
      modClientTCP::LobbyConnection* connection = modClientTCP::ExistingConnection();
      if (!connection) break;
      static_cast<MemorySocket&>(connection->socket())
          .arrive(stream.sliced(at, std::min(pieceSize, stream.size() - at)));
    }
    QCoreApplication::processEvents();
  }
  // Every window went with its program: none may outlive it.
  if (const qsizetype left = QApplication::topLevelWidgets().size()) {
    fprintf(stderr, "%lld windows outlived their program\n", static_cast<long long>(left));
    abort();
  }
  emptySettingsFolder();
  return 0;
}
