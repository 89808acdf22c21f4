#pragma once

#include "chatview/ChatLayouts.h"
#include "chatview/ChatLines.h"

#include <QAbstractScrollArea>
#include <QList>

#include <optional>

namespace chatview {

// The caret and the selection of the log: the selection runs from the
// anchor to the caret's position.
class ChatCursor {
 public:
  ChatCursor() = default;
  ChatCursor(const ChatLines& lines, qint64 anchor, qint64 position)
      : lines_(&lines), anchor_(anchor), position_(position) {}

  bool isNull() const { return lines_ == nullptr; }
  qint64 position() const { return position_; }
  qint64 anchor() const { return anchor_; }
  qint64 selectionStart() const { return std::min(anchor_, position_); }
  qint64 selectionEnd() const { return std::max(anchor_, position_); }
  bool hasSelection() const { return anchor_ != position_; }
  // Lines of the selection joined by "\n".
  QString selectedText() const;

 private:
  const ChatLines* lines_ = nullptr;
  qint64 anchor_ = 0;
  qint64 position_ = 0;
};

// The chat log's view: a read-only log of coloured lines that lays out and
// paints only the lines on screen. The vertical scroll bar counts lines;
// its value is the line at the top. Lines added at the end reach the view
// when the event loop next runs, all of a burst at once: then the oldest
// lines past those kept leave, the caret stands one character before the
// end, and the view follows the new lines if it was at the bottom, or keeps
// the line the reader was at.
class ChatLogView final : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit ChatLogView(QWidget* parent = nullptr);

  const ChatLines& Lines() const { return lines_; }
  qsizetype LineCount() const { return lines_.Count(); }
  qint64 Length() const { return lines_.Length(); }

  // Adds the text at the end; line breaks in it start new lines.
  void AppendText(QStringView text, std::optional<QRgb> colour);
  // True from the first text added until the view has caught up with it.
  bool InBurst() const { return burst_; }

  QString toPlainText() const { return lines_.PlainText(u"\n"); }
  void setPlainText(const QString& text);
  void clear() { setPlainText(QString()); }
  bool isReadOnly() const { return true; }

  // From now on the log keeps its newest `lines` lines (0: every line),
  // dropping the oldest at once and at the end of every burst.
  void KeepLines(int lines);
  // Drops the lines past those kept, oldest first, in one removal; returns
  // how many went. Done at the end of every burst.
  int DropOldestLines();

  ChatCursor textCursor() const { return {lines_, anchor_, caret_}; }
  void setTextCursor(const ChatCursor& cursor);
  void ensureCursorVisible();
  void copy() const;
  void selectAll();

  // The first match of the text from `from` on, without regard to case;
  // backwards, the last before it.
  ChatCursor find(const QString& text, qint64 from = 0, bool backwards = false) const;
  // Found text marked on the log's ground, and the current match apart.
  void SetMarks(const QList<TextSpan>& marks, TextSpan current);
  const QList<TextSpan>& Marks() const { return marks_; }
  TextSpan CurrentMark() const { return current_; }

  // In the viewport's coordinates.
  qint64 positionAt(QPoint point);
  QRect cursorRect(qint64 position);
  QRect cursorRect(const ChatCursor& cursor) { return cursorRect(cursor.position()); }
  QRect cursorRect() { return cursorRect(caret_); }
  // The web address under the point, empty where there is none.
  QString anchorAt(QPoint point);

  // Every line layout made since the view began (for tests and benchmarks).
  qint64 LayoutsMade() const { return layouts_.Made(); }

 signals:
  void copyAvailable(bool available);
  void selectionChanged();
  // Lines were added, dropped or replaced.
  void TextChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void settle();
  void updateLook();
  void updateRange();
  int bottomTop();
  int visibleLines();
  // The line and its top in the viewport for a point; the top line when
  // the point is above it, the last shown when below.
  std::pair<qsizetype, int> lineAtY(int y);
  int topOf(qsizetype line);
  qint64 positionIn(qsizetype line, QPointF point);
  void select(qint64 anchor, qint64 position);
  void selectWordAt(qint64 position);
  void moveCaret(QKeyEvent* event);

  ChatLines lines_;
  ChatLayouts layouts_{lines_};
  qint64 anchor_ = 0;
  qint64 caret_ = 0;
  QList<TextSpan> marks_;
  TextSpan current_;
  int keptLines_ = 0;
  bool burst_ = false;
  bool following_ = true;
  int readingAt_ = 0;
  int droppedInBurst_ = 0;   // lines that left before the burst was settled
  qint64 addedInBurst_ = 0;  // characters
  bool dragging_ = false;
};

}  // namespace chatview
