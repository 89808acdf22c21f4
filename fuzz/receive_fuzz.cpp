// Arbitrary server bytes, cut into arbitrary pieces, through the receive path
// into the real handlers and offscreen windows. Every input gets a fresh
// program on the tests' own platform (its own program folder and config.ini),
// torn down afterwards, so one input cannot hide another's fault.
//
// Input layout: the first byte chooses the piece size (1 to 256 bytes); the
// rest is what the server sends. When that rest starts with the byte 0x01,
// the byte after it picks a row of the message layout table, whose
// well-formed message goes first: every kind of message is one step away.

#include "ClientFuzzSetup.h"
#include "core/Ansi.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "support/LayoutTable.h"
#include "support/MemorySocket.h"
#include "support/TestProgram.h"
#include "ui/Windows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartClientRun(argc, argv);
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
  return Ansi::Encode(row.encode()) + input.sliced(2);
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
      static_cast<MemorySocket&>(connection->LobbySocket())
          .arrive(stream.sliced(at, std::min(pieceSize, stream.size() - at)));
    }
    QCoreApplication::processEvents();
  }
  fuzz::EndClientInput();
  return 0;
}
