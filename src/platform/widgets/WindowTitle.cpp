/*
 * Doubles each mark place on the way into a title and halves it on the way out: "a[*]b" is stored
 * as "a[*][*]b".
 */
#include "platform/widgets/WindowTitle.h"

#include <QWidget>

namespace {
const QString kMarkPlace = QStringLiteral("[*]");
const QString kShownMarkPlace = QStringLiteral("[*][*]");
}  // namespace

void SetPlainWindowTitle(QWidget& window, const QString& title) {
  window.setWindowTitle(QString(title).replace(kMarkPlace, kShownMarkPlace));
}

QString PlainWindowTitle(const QWidget& window) { return QString(window.windowTitle()).replace(kShownMarkPlace, kMarkPlace); }
