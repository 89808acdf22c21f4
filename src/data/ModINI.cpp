#include "data/ModINI.h"

#include "core/Numbers.h"
#include "core/ProfileFile.h"
#include "platform/DataProtection.h"
#include "platform/Platform.h"

#include <QFileInfo>

namespace ModINI {

QString ReadINI(const QString& section, const QString& key, const QString& file) {
  return ProfileFile::Read(section, key, file);
}

bool ReadSwitch(const QString& section, const QString& key, const QString& file) {
  return Numbers::StrictNumber(ReadINI(section, key, file)) == 1.0;
}

void WriteINI(const QString& section, const QString& key, const QString& value, const QString& file) {
  ProfileFile::Write(section, key, value, file);
}

bool FileExists(const QString& name) {
  const QFileInfo info(ProgramFile(name));
  return info.isFile() && !info.isHidden();
}

QString ConfigFile() { return ProgramFile(QStringLiteral("config.ini")); }

void WriteRememberedPassword(const QString& password, const QString& file) {
  WriteINI(QStringLiteral("Remember"), QStringLiteral("Password"),
           DataProtection::Protect(password).value_or(QString()), file);
}

QString ReadRememberedPassword(const QString& file) {
  return DataProtection::Unprotect(ReadINI(QStringLiteral("Remember"), QStringLiteral("Password"), file));
}

}  // namespace ModINI
