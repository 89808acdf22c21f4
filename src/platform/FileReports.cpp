/*
 * Keeps the paths already told of in the installed Platform and shows a box for a new one.
 */
#include "platform/FileReports.h"

#include "platform/Platform.h"

#include <QDir>

void ReportFileOnce(const QString& path, const QString& text) {
  Platform& platform = Platform::Installed();
  if (platform.toldFiles.contains(path)) return;
  // Noted before the box opens, so a read while it is up shows no second one.
  platform.toldFiles.insert(path);
  platform.dialogs->MsgBox(text + QStringLiteral("\r\n") + QDir::toNativeSeparators(path) +
                               QStringLiteral("\r\nIt is left as it is and read as missing."),
                           Dialogs::Buttons::Ok, QStringLiteral("Vintrel"));
}
