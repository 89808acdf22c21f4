#pragma once

#include "LoopbackPeer.h"
#include "TestFakes.h"
#include "platform/Platform.h"

#include <QByteArray>
#include <QString>
#include <QTcpSocket>
#include <QTemporaryDir>

// What every test's program stands on: its own program folder, scripted
// dialogs, an observable program end, silent audio, and the lobby
// connection aimed at a loopback peer.
class TestPlatform {
 public:
  struct Options {
    bool writeConfig = true;      // the shipped config.ini in the program folder
    bool realTicks = true;        // false: FakeTicks that a test drives
    bool serverListening = true;  // false: the connection goes to a port nobody listens on
  };
  explicit TestPlatform(Options options);
  TestPlatform(const TestPlatform&) = delete;
  TestPlatform& operator=(const TestPlatform&) = delete;

  const QString& folder() const { return folder_; }
  QString file(const QString& name) const;
  void writeFile(const QString& name, const QByteArray& bytes) const;
  QByteArray readFile(const QString& name) const;
  // One key of config.ini in the program folder.
  QString configValue(const char* section, const char* key) const;
  void setConfigValue(const char* section, const char* key, const QString& value) const;
  // Reads the server address as the login window does and connects to the
  // peer; true once the peer holds the connection.
  bool connect();

  LoopbackPeer peer;
  ScriptedDialogs* dialogs = nullptr;
  RecordingEnd* end = nullptr;
  FakeTicks* ticks = nullptr;  // only with realTicks off
  FakeClock* clock = nullptr;
  RecordingLinks* links = nullptr;
  RecordingNotifier* notifier = nullptr;
  FakeAlarm* alarm = nullptr;
  // Every alarm made through newAlarm, in the order they were made; each lives
  // as long as what made it.
  QList<FakeAlarm*> alarms;

 protected:
  // The bundle, for the program that takes it over.
  Platform takePlatform() { return std::move(platform_); }

 private:
  QTemporaryDir dir_;
  QTcpSocket closedPort_;
  QString folder_;
  Platform platform_;
};

// Runs pending deferred deletions, as returning to the event loop would.
void RunDeferredDeletes();
