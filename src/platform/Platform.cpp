/*
 * Looks up the installed bundle on each call, so files and alarms follow whichever bundle is in
 * place then.
 */
#include "platform/Platform.h"

#include "platform/Installed.h"
#include "platform/ProgramFolder.h"
#include "platform/TimerAlarm.h"

// The leading :: reaches the global template; inside the class the bare name means this function.
Platform& Platform::Installed() { return ::Installed<Platform>::Get(); }

QString ProgramFile(const QString& relative) {
  const Platform& platform = Platform::Installed();
  return ProgramFolderFile({platform.programFolder, platform.shippedFolder}, relative);
}

std::unique_ptr<Alarm> NewAlarm() {
  const Platform& platform = Platform::Installed();
  return platform.newAlarm ? platform.newAlarm() : std::make_unique<TimerAlarm>();
}
