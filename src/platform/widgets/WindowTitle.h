#pragma once

#include <QString>

class QWidget;

// Window titles shown as plain text. Qt reads "[*]" in a title as the place
// of the modified mark and shows it as nothing; doubled, it shows as itself.
// The title is kept in that form, so these turn it into the text and back.
void SetPlainWindowTitle(QWidget& window, const QString& title);
QString PlainWindowTitle(const QWidget& window);
