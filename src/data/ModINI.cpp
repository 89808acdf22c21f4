#include "data/ModINI.h"

#include "core/Numbers.h"
#include "core/RegularFile.h"
#include "platform/DataProtection.h"
#include "platform/FileReports.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>

namespace ModINI {

namespace {

// Shared by the entry that stores the password and the read that fetches it, so both use the same
// place.
const QString kRemember = QStringLiteral("Remember");
const QString kPassword = QStringLiteral("Password");
const QString kPasswordNotKept = QStringLiteral(
    "Your password could not be remembered: the key that protects it cannot be stored. You will need to type it at "
    "the next login.");

FileStore& files() { return *Platform::Installed().files; }

void box(const QString& text) {
  Platform::Installed().dialogs->MsgBox(text, Dialogs::Buttons::Ok, QStringLiteral("Vintrel"));
}

}  // namespace

namespace {

// A settings file that is no regular file is told of once a run, then
// read as missing and never written.
bool usable(const QString& file) {
  const std::optional<QString> problem = RegularFile::Problem(file);
  if (problem) ReportFileOnce(file, *problem + u'.');
  return !problem;
}

}  // namespace

QString ReadINI(const QString& section, const QString& key, const QString& file) {
  if (!usable(file)) return {};
  return ProfileFile::Read(section, key, file);
}

bool ReadSwitch(const QString& section, const QString& key, const QString& file) {
  return Numbers::StrictNumber(ReadINI(section, key, file)) == 1.0;
}

void WriteINI(const QString& section, const QString& key, const QString& value, const QString& file) {
  // The outcome is dropped here; a caller that must know whether the save worked uses
  // WriteINIKeys.
  WriteINIKeys({{section, key, value}}, file);
}

SaveOutcome WriteINIKeys(const QList<ProfileFile::Entry>& entries, const QString& file) {
  if (!usable(file)) return {false, RegularFile::Problem(file).value_or(QString())};
  return ProfileFile::Write(entries, file, files());
}

void ReportNotSaved(const QString& file, const SaveOutcome& outcome) {
  box(QStringLiteral("The settings could not be saved to: ") + QDir::toNativeSeparators(file) + u"\r\n" +
      outcome.reason + QStringLiteral("\r\nThe file was left as it was."));
}

bool FileExists(const QString& name) {
  const QFileInfo info(ProgramFile(name));
  return info.isFile() && !info.isHidden();
}

QString ConfigFile() { return ProgramFile(QStringLiteral("config.ini")); }

std::optional<ProfileFile::Entry> RememberedPasswordEntry(const QString& password) {
  // An empty value rather than no entry: once written, it replaces an older password that would
  // otherwise stay in the file.
  if (!DataProtection::Fits(password)) return ProfileFile::Entry{kRemember, kPassword, QString()};
  const std::optional<QString> form = DataProtection::Protect(password);
  if (!form) return std::nullopt;
  return ProfileFile::Entry{kRemember, kPassword, *form};
}

bool WriteRememberedPassword(const QString& password, const QString& file) {
  const auto entry = RememberedPasswordEntry(password);
  if (entry) WriteINIKeys({*entry}, file);
  return entry.has_value();
}

std::optional<QString> RememberedPassword(const QString& file) {
  return DataProtection::TryUnprotect(ReadINI(kRemember, kPassword, file));
}

// Merges "cannot be unprotected" with an empty password; RememberedPassword keeps the two apart.
QString ReadRememberedPassword(const QString& file) { return RememberedPassword(file).value_or(QString()); }

void ReportPasswordNotKept() { box(kPasswordNotKept); }

}  // namespace ModINI
