#include "platform/UserSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>

namespace {

QString path(const QString& section, const QString& key) { return section + u'/' + key; }

// Organisation and application.
const QString kVintrel = QStringLiteral("Vintrel");

}  // namespace

namespace UserSettings {

QString Read(const QString& section, const QString& key) {
  return QSettings(kVintrel, kVintrel).value(path(section, key)).toString();
}

bool Write(const QString& section, const QString& key, const QString& value) {
  QSettings store(kVintrel, kVintrel);
  // The store waits for a lock it cannot attribute until it is half a minute
  // old, on the UI thread; a crash can leave just such an empty one.
  ClearAbandonedLock(store.fileName() + QStringLiteral(".lock"));
  store.setValue(path(section, key), value);
  store.sync();
  return store.status() == QSettings::NoError;
}

QString FilePath() { return QSettings(kVintrel, kVintrel).fileName(); }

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
