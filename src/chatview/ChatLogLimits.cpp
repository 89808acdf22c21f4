#include "chatview/ChatLogLimits.h"

#include <QPlainTextEdit>

namespace chatview {

QString TimeStamp(QTime time) { return time.toString(QStringLiteral("HH:mm ")); }

// Each line is one block of the document; the document drops whole blocks
// from its start, without reading the rest.
void KeepLines(QPlainTextEdit& log, int lines) { log.setMaximumBlockCount(std::max(0, lines)); }

}  // namespace chatview
