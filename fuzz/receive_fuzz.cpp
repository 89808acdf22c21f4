// Arbitrary server bytes, cut into arbitrary pieces, through the receive path
// into the real handlers and offscreen windows. Every input gets a fresh
// program, torn down afterwards, so one input cannot hide another's fault.
//
// Input layout: the first byte chooses the piece size (1 to 256 bytes); the
// rest is what the server sends.

#include "app/Program.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "support/MemorySocket.h"
#include "support/TestFakes.h"
#include "ui/Windows.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

QTemporaryDir* programFolder = nullptr;

void writeConfig(const QString& folder) {
  QFile config(QDir(folder).filePath(QStringLiteral("config.ini")));
  if (!config.open(QIODevice::WriteOnly)) return;
  config.write("[MUSIC]\r\nMusic=0\r\n[SOUND]\r\nSound=0\r\n[IPCONFIG]\r\nIP=localhost\r\nPORT=16246\r\n"
               "[Remember]\r\nRemember=0\r\nAutoLogin=0\r\n");
}

std::unique_ptr<Program> newProgram() {
  Platform platform;
  platform.programFolder = programFolder->path();
  platform.server = {QStringLiteral("127.0.0.1"), 16246};
  platform.newSocket = [] {
    auto socket = std::make_unique<MemorySocket>();
    socket->Connect(QStringLiteral("127.0.0.1"), 16246);
    return socket;
  };
  platform.ticks = std::make_unique<FakeTicks>();
  auto dialogs = std::make_unique<ScriptedDialogs>();
  dialogs->eventPassesWhileOpen = 1;
  platform.dialogs = std::move(dialogs);
  platform.end = std::make_unique<RecordingEnd>();
  platform.media = std::make_unique<SilentMediaControl>();
  platform.wave = std::make_unique<SilentWaveSound>();
  platform.clock = std::make_unique<FakeClock>();
  platform.links = std::make_unique<RecordingLinks>();
  platform.notifier = std::make_unique<RecordingNotifier>();
  platform.alarm = std::make_unique<FakeAlarm>();
  return std::make_unique<Program>(std::move(platform));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_AUDIODRIVER", "dummy");
  // Never destroyed: at exit, Qt's own statics may already be gone, and a
  // QApplication torn down after them crashes.
  new QApplication(*argc, *argv);
  QApplication::setQuitOnLastWindowClosed(false);
  programFolder = new QTemporaryDir();
  // The settings folders too, so the password key and the Prompt setting stay
  // out of the user's own.
  qputenv("XDG_CONFIG_HOME", programFolder->path().toLocal8Bit());
  qputenv("XDG_DATA_HOME", programFolder->path().toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", programFolder->path().toLocal8Bit());
  writeConfig(programFolder->path());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const qsizetype pieceSize = qsizetype(data[0]) + 1;
  const QByteArrayView stream(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);

  {
    std::unique_ptr<Program> program = newProgram();
    program->windows().frmMain();
    for (qsizetype at = 0; at < stream.size(); at += pieceSize) {
      // A handler may have unloaded the lobby window, and its socket with it.
      ui::frmMain* lobby = program->windows().find<ui::frmMain>();
      if (!lobby) break;
      static_cast<MemorySocket&>(lobby->connection().socket())
          .arrive(stream.sliced(at, std::min(pieceSize, stream.size() - at)));
    }
    QCoreApplication::processEvents();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Every window went with its program: none may outlive it.
  if (const qsizetype left = QApplication::topLevelWidgets().size()) {
    fprintf(stderr, "%lld windows outlived their program\n", static_cast<long long>(left));
    abort();
  }
  writeConfig(programFolder->path());
  return 0;
}
