#pragma once

#include "app/Program.h"
#include "platform/HeapReturn.h"
#include "platform/TimerAlarm.h"
#include "platform/widgets/DesktopLinkOpener.h"
#include "platform/widgets/DesktopNotifier.h"
#include "platform/widgets/MessageBoxDialogs.h"

#include <QApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <functional>
#include <memory>

// A benchmark's platform: silent devices, real ticks, clock and boxes (none
// may open), and the lobby socket that `newSocket` makes.
inline Platform BenchPlatform(const QString& programFolder, std::function<std::unique_ptr<Socket>()> newSocket,
                              ServerAddress server = {}) {
  Platform platform;
  platform.programFolder = programFolder;
  platform.server = std::move(server);
  platform.newSocket = std::move(newSocket);
  platform.ticks = std::make_unique<SystemTicks>();
  platform.dialogs = std::make_unique<MessageBoxDialogs>();
  platform.end = std::make_unique<ProcessEnd>();
  platform.media = std::make_unique<SilentMediaControl>();
  platform.wave = std::make_unique<SilentWaveSound>();
  platform.clock = std::make_unique<SystemClock>();
  platform.links = std::make_unique<DesktopLinkOpener>();
  platform.notifier = std::make_unique<DesktopNotifier>();
  platform.alarm = std::make_unique<TimerAlarm>();
  return platform;
}

// A program for a benchmark on the platform above, with a program folder of
// its own where music and sound are off.
inline std::unique_ptr<Program> NewBenchProgram(const QTemporaryDir& folder,
                                                std::function<std::unique_ptr<Socket>()> newSocket,
                                                ServerAddress server = {}) {
  QFile config(folder.filePath(QStringLiteral("config.ini")));
  if (config.open(QIODevice::WriteOnly)) config.write("[MUSIC]\r\nMusic=0\r\n[SOUND]\r\nSound=0\r\n");
  return std::make_unique<Program>(BenchPlatform(folder.path(), std::move(newSocket), std::move(server)));
}

// This process's resident memory now, in KiB.
inline double ResidentKiB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  return statm.readAll().split(' ').value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// main() of a benchmark of windows: the heap kept as the program keeps it,
// offscreen unless told otherwise, no
// window's closing ends the run, and the per-user settings (preferences, the
// lobby's place) live in a folder of the run's own, starting from defaults.
inline int RunWindowBenchmarks(int argc, char** argv) {
  ReturnLargeBlocksWhenFreed();  // as the program does
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
