/*
 * Chooses the folder the program writes to and resolves relative names against it.
 * PrepareProgramFolders makes the choice and, for a per-user folder, creates and seeds it;
 * ProgramFolderFile then looks there first and turns to the shipped folder only for files the
 * program just reads.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>

namespace {

// The folders of shipped files that the program only reads.
constexpr std::array kShippedOnly{u"Music/", u"home/"};

const QString kConfig = QStringLiteral("config.ini");

bool isShippedOnly(const QString& relative) {
  // Cleaning comes before the prefix test, so "Music/../config.ini" becomes "config.ini" and does
  // not pass for a shipped file.
  const QString clean = QDir::cleanPath(relative);
  for (const char16_t* folder : kShippedOnly) {
    if (clean.startsWith(QStringView(folder))) return true;
  }
  return false;
}

QString fileIn(const QString& folder, const QString& relative) {
  return QDir::cleanPath(QDir(folder).filePath(relative));
}

}  // namespace

ProgramFolders PrepareProgramFolders(const QString& executableFolder, const QString& installedData,
                                     const QString& dataHome) {
  // A config.ini in the data folder is what marks an installation, and it decides even when the
  // executable's folder is writable.
  const bool installed = QFileInfo(fileIn(installedData, kConfig)).isFile();
  if (!installed && QFileInfo(executableFolder).isWritable()) return {executableFolder, {}};

  ProgramFolders folders{fileIn(dataHome, QStringLiteral("Vintrel/program")),
                         installed ? installedData : executableFolder};
  QDir().mkpath(folders.folder);
  const QString config = fileIn(folders.folder, kConfig);
  // Once: from then on it holds the user's own settings.
  if (!QFileInfo::exists(config) && QFile::copy(fileIn(folders.shipped, kConfig), config)) {
    // The copy keeps the read-only mode of an installed file.
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  return folders;
}

ProgramFolders RealProgramFolders() {
  const QString executable = QCoreApplication::applicationDirPath();
  return PrepareProgramFolders(executable, fileIn(executable, QStringLiteral(VINTREL_DATA_FROM_BIN)),
                               QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString ProgramFolderFile(const ProgramFolders& folders, const QString& relative) {
  const QString own = fileIn(folders.folder, relative);
  if (folders.shipped.isEmpty() || !isShippedOnly(relative) || QFileInfo::exists(own)) return own;
  const QString shipped = fileIn(folders.shipped, relative);
  // When neither folder has the file, the caller gets the path in the program folder, which may
  // not exist.
  return QFileInfo::exists(shipped) ? shipped : own;
}
