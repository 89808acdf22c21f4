#include "platform/Platform.h"

#include "platform/Installed.h"
#include "platform/ProgramFolder.h"

Platform& Platform::installed() { return Installed<Platform>::get(); }

QString ProgramFile(const QString& relative) {
  const Platform& platform = Platform::installed();
  return ProgramFolderFile({platform.programFolder, platform.shippedFolder}, relative);
}
