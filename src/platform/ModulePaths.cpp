/*
 * Joins the file name to the executable's folder, then to the library path relative to it.
 */
#include "platform/ModulePaths.h"

#include <QDir>

QStringList ModulePaths(const QString& executableFolder, const QString& fileName) {
  const QDir folder(executableFolder);
  return {folder.filePath(fileName),
          QDir::cleanPath(folder.filePath(QStringLiteral(VINTREL_MODULE_FROM_BIN "/") + fileName))};
}
