/*
 * Decides from theme names alone: they are gathered as text, a missing one counting as empty, and
 * a single match is enough.
 */
#include "platform/HighContrast.h"

#include <QSettings>
#include <QStandardPaths>

namespace HighContrast {

namespace {

// "HighContrast", "HighContrastInverse", "Breeze High Contrast", ...
bool namesHighContrast(QString theme) { return theme.remove(u' ').contains(u"HighContrast", Qt::CaseInsensitive); }

QString readKey(const QString& file, const QString& key) {
  // locate() gives an empty path when it finds no such file; the name then reads as empty, which
  // matches nothing.
  if (file.isEmpty()) return {};
  return QSettings(file, QSettings::IniFormat).value(key).toString();
}

}  // namespace

// Spaces and case do not count: "Breeze High Contrast" is compared as "BreezeHighContrast" and
// matches.
bool IsHighContrast(const DesktopThemes& themes) {
  return namesHighContrast(themes.gtkThemeVariable) || namesHighContrast(themes.gtkSettingsTheme) ||
         namesHighContrast(themes.kdeColorScheme);
}

DesktopThemes ReadDesktopThemes() {
  const auto config = [](const char16_t* relative) {
    return QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QString::fromUtf16(relative));
  };
  return {qEnvironmentVariable("GTK_THEME"),
          readKey(config(u"gtk-3.0/settings.ini"), QStringLiteral("Settings/gtk-theme-name")),
          readKey(config(u"kdeglobals"), QStringLiteral("General/ColorScheme"))};
}

bool DesktopIsHighContrast() { return IsHighContrast(ReadDesktopThemes()); }

}  // namespace HighContrast
