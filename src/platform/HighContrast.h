#pragma once

#include <QString>

// Whether the desktop is in a high-contrast theme. Qt does not say so on
// Linux; the desktop's own settings do: the GTK theme (GTK_THEME, or the
// gtk-3.0 settings file) or KDE's colour scheme names it.
namespace HighContrast {

struct DesktopThemes {
  QString gtkThemeVariable;  // GTK_THEME
  QString gtkSettingsTheme;  // gtk-theme-name in gtk-3.0/settings.ini
  QString kdeColorScheme;    // ColorScheme in kdeglobals
};

bool IsHighContrast(const DesktopThemes& themes);

// The user's desktop now.
DesktopThemes ReadDesktopThemes();
bool DesktopIsHighContrast();

}  // namespace HighContrast
