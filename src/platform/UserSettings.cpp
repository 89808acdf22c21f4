#include "platform/UserSettings.h"

#include "core/RegularFile.h"
#include "platform/FileReports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString path(const QString& section, const QString& key) { return section + u'/' + key; }

// Organisation and application.
const QString kVintrel = QStringLiteral("Vintrel");

constexpr int kLockWaitMs = 2000;

}  // namespace

namespace UserSettings {

namespace {

// The store opens its file as soon as it is made: one that is no regular
// file (a FIFO would never open) is not made at all, and is told of once.
bool storeUsable() {
  const QString file = FilePath();
  const std::optional<QString> problem = RegularFile::Problem(file);
  if (problem) ReportFileOnce(file, *problem + u'.');
  return !problem;
}

// The store waits for its lock for as long as it takes, on the UI thread;
// a lock that is a folder, or that someone holds for more than 2 s, gives
// the write up instead, told once.
bool lockWithin2Seconds() {
  const QString lockPath = FilePath() + QStringLiteral(".lock");
  if (const std::optional<QString> problem = RegularFile::Problem(lockPath)) {
    ReportFileOnce(lockPath, *problem + QStringLiteral(": the settings were not saved."));
    return false;
  }
  // The store waits for a lock it cannot attribute until it is half a minute
  // old; a crash can leave just such an empty one.
  ClearAbandonedLock(lockPath);
  QDir().mkpath(QFileInfo(lockPath).absolutePath());  // a first write: the folder is made as the store would
  QLockFile lock(lockPath);
  if (!lock.tryLock(kLockWaitMs)) {
    ReportFileOnce(lockPath, QStringLiteral("The settings are locked by another program and were not saved."));
    return false;
  }
  return true;  // released here; the store takes it again at once
}

}  // namespace

QString Read(const QString& section, const QString& key) {
  if (!storeUsable()) return {};
  return QSettings(kVintrel, kVintrel).value(path(section, key)).toString();
}

bool Write(const QString& section, const QString& key, const QString& value) {
  if (!storeUsable() || !lockWithin2Seconds()) return false;
  QSettings store(kVintrel, kVintrel);
  store.setValue(path(section, key), value);
  store.sync();
  return store.status() == QSettings::NoError;
}

// Where QSettings keeps a user's native store on this platform, worked out
// without opening it.
QString FilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + kVintrel + u'/' + kVintrel +
         QStringLiteral(".conf");
}

bool ClearAbandonedLock(const QString& lockPath) {
  if (!QFileInfo(lockPath).isFile()) return false;
  // A lock that names its holder is left to the store, which sees for itself
  // whether that holder still runs.
  qint64 pid = 0;
  QString host, application;
  if (QLockFile(lockPath).getLockInfo(&pid, &host, &application)) return false;
  return QFile::remove(lockPath);
}

}  // namespace UserSettings
