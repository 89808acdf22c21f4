/*
 * Looks up the installed platform bundle on every call, so one must be installed first, and files
 * and alarms follow whichever is current.
 */
#include "platform/Platform.h"

#include "platform/Installed.h"
#include "platform/ProgramFolder.h"
#include "platform/TimerAlarm.h"

Platform& Platform::installed() { return Installed<Platform>::get(); }

QString ProgramFile(const QString& relative) {
  const Platform& platform = Platform::installed();
  return ProgramFolderFile({platform.programFolder, platform.shippedFolder}, relative);
}

std::unique_ptr<Alarm> NewAlarm() {
  const Platform& platform = Platform::installed();
  return platform.newAlarm ? platform.newAlarm() : std::make_unique<TimerAlarm>();
}
