#pragma once

#include <QString>

// Tells the user, in a box, of a settings file that cannot be used: once a
// run for each file, however often it is read.
void ReportFileOnce(const QString& path, const QString& text);
