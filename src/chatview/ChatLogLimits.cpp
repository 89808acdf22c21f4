#include "chatview/ChatLogLimits.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace chatview {

namespace {
constexpr char kKeptLines[] = "vintrelKeptLines";
}

QString TimeStamp(QTime time) { return time.toString(QStringLiteral("HH:mm ")); }

void KeepLines(QPlainTextEdit& log, int lines) {
  log.setProperty(kKeptLines, std::max(0, lines));
  DropOldestLines(log);
}

// Each line is one block of the document.
int DropOldestLines(QPlainTextEdit& log) {
  const int kept = log.property(kKeptLines).toInt();
  QTextDocument& document = *log.document();
  const int extra = document.blockCount() - kept;
  if (kept <= 0 || extra <= 0) return 0;
  QTextCursor oldest(&document);
  oldest.setPosition(document.findBlockByNumber(extra).position(), QTextCursor::KeepAnchor);
  oldest.removeSelectedText();
  return extra;
}

}  // namespace chatview
