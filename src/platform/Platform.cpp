#include "platform/Platform.h"

#include "platform/Installed.h"

#include <QDir>

Platform& Platform::installed() { return Installed<Platform>::get(); }

QString ProgramFile(const QString& relative) {
  return QDir::cleanPath(QDir(Platform::installed().programFolder).filePath(relative));
}
