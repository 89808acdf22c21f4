#pragma once

#include "LoopbackPeer.h"
#include "TestFakes.h"
#include "app/Program.h"

#include <QString>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

// A fresh program for one test: its own program folder, scripted dialogs,
// an observable program end, and the lobby connection aimed at a loopback
// peer. Windows are offscreen.
class TestProgram {
 public:
  struct Options {
    bool writeConfig = true;      // the shipped config.ini in the program folder
    bool realTicks = true;        // false: FakeTicks that a test drives
    bool serverListening = true;  // false: the connection goes to a port nobody listens on
  };
  TestProgram();
  explicit TestProgram(Options options);
  ~TestProgram();

  Program& program() { return *program_; }
  const QString& folder() const { return folder_; }
  QString file(const QString& name) const;
  void writeFile(const QString& name, const QByteArray& bytes) const;
  QByteArray readFile(const QString& name) const;
  // Reads the server address as the login window does and connects to the
  // peer; true once the peer holds the connection.
  bool connect();
  // One key of config.ini in the program folder.
  QString configValue(const char* section, const char* key) const;
  void setConfigValue(const char* section, const char* key, const QString& value) const;

  LoopbackPeer peer;
  ScriptedDialogs* dialogs = nullptr;
  RecordingEnd* end = nullptr;
  FakeTicks* ticks = nullptr;  // only with realTicks off
  FakeClock* clock = nullptr;
  RecordingLinks* links = nullptr;
  RecordingNotifier* notifier = nullptr;

 private:
  QTemporaryDir dir_;
  QTcpSocket closedPort_;
  QString folder_;
  std::unique_ptr<Program> program_;
};

// Runs pending deferred deletions, as returning to the event loop would.
void RunDeferredDeletes();
