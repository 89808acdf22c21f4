#pragma once

#include <QStringList>

// Where a module of the program (`fileName`) lies for an executable in
// `executableFolder`: beside it (a build), then in the installed library folder.
QStringList ModulePaths(const QString& executableFolder, const QString& fileName);
