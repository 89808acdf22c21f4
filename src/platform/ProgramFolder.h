#pragma once

#include <QString>

// Where the program keeps its files. Run from a build, that is the
// executable's own folder, as it always was. Installed, or wherever the
// executable's folder cannot be written, it is a folder of the user's own,
// and the shipped files come from the installed data folder.
struct ProgramFolders {
  QString folder;   // config.ini, News.ini, the chat log: everything the program writes
  QString shipped;  // where Music/ and home/ files that `folder` lacks are read; empty: nowhere else
};

// The folders for an executable in `executableFolder`, whose installed data
// would lie in `installedData`. A per-user folder lies in
// `<dataHome>/Vintrel/program`; it is made when missing, and config.ini is
// copied into it from the shipped one when it has none.
ProgramFolders PrepareProgramFolders(const QString& executableFolder, const QString& installedData,
                                     const QString& dataHome);

// This executable's folders, the per-user one under $XDG_DATA_HOME.
ProgramFolders RealProgramFolders();

// `relative` ("config.ini", "Music/x.mid") in the program folder; a Music/ or
// home/ file the program folder lacks is read from the shipped folder.
QString ProgramFolderFile(const ProgramFolders& folders, const QString& relative);
