#include "platform/UserSettings.h"

#include <QSettings>

namespace {
QString path(const QString& section, const QString& key) { return section + u'/' + key; }
}  // namespace

namespace UserSettings {

QString Read(const QString& section, const QString& key) {
  return QSettings(QStringLiteral("Vintrel"), QStringLiteral("Vintrel")).value(path(section, key)).toString();
}

void Write(const QString& section, const QString& key, const QString& value) {
  QSettings store(QStringLiteral("Vintrel"), QStringLiteral("Vintrel"));
  store.setValue(path(section, key), value);
  store.sync();
}

}  // namespace UserSettings
