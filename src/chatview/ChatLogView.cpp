/*
 * Stores appended text at once but brings the view up to date later: AppendText queues one settle
 * per burst, which trims the log, moves the caret, sets the scroll range and then emits
 * TextChanged. Painting, hit testing and caret placement all start at the scroll bar's line and
 * add up line heights from there. Caret, selection and marks are character offsets into the whole
 * text, so whatever removes text at the start has to shift them. Layouts depend on text, font and
 * width, so those changes must reach layouts_ before the scroll range is worked out.
 */
#include "chatview/ChatLogView.h"

#include "chatview/ChatLogAccessible.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace chatview {

namespace {

// Pixels left free around the text; the width for wrapping and the height for whole lines both
// lose it twice.
constexpr int kMargin = 4;
// Layouts kept for this many screens of lines, so that scrolling back and
// forth over a few screens lays nothing out again.
constexpr int kScreensKept = 4;
// Lines past the number kept that a burst may add before the oldest leave.
constexpr qsizetype kLinesPastKept = 4096;

// These grounds do not follow the palette, so paintEvent pairs them with black text, which stays
// readable under a dark palette too.
const QColor kMatchGround(255, 230, 80);
const QColor kCurrentGround(255, 150, 40);

// Layout ranges count from the start of their line: 105 to 110 in a line starting at 100 becomes
// start 5, length 5. The caller must have clipped the range to the line.
QTextLayout::FormatRange ground(qint64 from, qint64 to, qint64 lineStart, const QColor& ground, const QColor& text) {
  QTextCharFormat format;
  format.setBackground(ground);
  format.setForeground(text);
  return {int(from - lineStart), int(to - from), format};
}

}  // namespace

QString ChatCursor::selectedText() const {
  // The text is read when asked for, so a cursor kept while old lines leave names other text by
  // the same offsets.
  return isNull() ? QString() : lines_->Slice(selectionStart(), selectionEnd(), u"\n");
}

ChatLogView::ChatLogView(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallChatLogAccessible();
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setSingleStep(1);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setMouseTracking(true);
  // The wrapping width has to be known before updateRange, which measures lines.
  updateLook();
  updateRange();
}

void ChatLogView::AppendText(QStringView text, std::optional<QRgb> colour) {
  if (!burst_) {
    burst_ = true;
    const QScrollBar& bar = *verticalScrollBar();
    // Read only at the first text of a burst, before anything changes the range, so that settle
    // can tell whether the reader was at the bottom.
    following_ = bar.value() == bar.maximum();
    readingAt_ = bar.value();
    // Queued, so it runs after the current code returns to the event loop; further text until then
    // finds burst_ set and queues nothing.
    QMetaObject::invokeMethod(this, &ChatLogView::settle, Qt::QueuedConnection);
  }
  layouts_.Forget(lines_.Id(lines_.Count() - 1));  // the text may continue the last line
  const qint64 before = lines_.Length();
  lines_.Append(text, colour);
  // Measured before old lines are dropped, so a removal does not lower the count.
  addedInBurst_ += lines_.Length() - before;
  // A flood can keep the event loop from coming back for a million lines:
  // the oldest leave on the way, so the log never holds many more than it
  // keeps.
  if (keptLines_ > 0 && lines_.Count() > keptLines_ + kLinesPastKept) droppedInBurst_ += DropOldestLines();
}

void ChatLogView::setPlainText(const QString& text) {
  const bool hadSelection = anchor_ != caret_;
  const bool told = AssistiveTechnologyListens();
  // Building the whole text is costly, so it is done only when someone listens, and before the
  // lines are cleared.
  const QString before = told ? toPlainText() : QString();
  // A settle still queued would otherwise announce as added text that this replacement has already
  // removed or told.
  addedInBurst_ = 0;
  lines_.Clear();
  lines_.Append(text, std::nullopt);
  layouts_.Forget();
  // These are offsets into the old text, so they are reset before DropOldestLines would shift
  // them.
  anchor_ = caret_ = 0;
  marks_.clear();
  current_ = {};
  DropOldestLines();
  updateRange();
  verticalScrollBar()->setValue(0);
  viewport()->update();
  if (hadSelection) emit copyAvailable(false);
  emit TextChanged();
  if (told) TellReplaced(*this, before);
}

void ChatLogView::KeepLines(int lines) {
  // A negative number counts as 0, which keeps every line.
  keptLines_ = std::max(0, lines);
  if (DropOldestLines() > 0) {
    updateRange();
    viewport()->update();
    emit TextChanged();
  }
}

// Found text and the caret keep their place in the text that stays.
int ChatLogView::DropOldestLines() {
  // With 120 lines and 100 kept, the first 20 leave. The scroll range is not touched here; the
  // callers update it afterwards.
  const qsizetype extra = lines_.Count() - keptLines_;
  if (keptLines_ <= 0 || extra <= 0) return 0;
  // The number of characters leaving, breaks included. It must be read before the lines go, since
  // every offset below moves by it.
  const qint64 gone = lines_.Start(extra);
  // Lines a flood pushes out before the view catches up were never told.
  const QString removed = !burst_ && AssistiveTechnologyListens() ? lines_.Slice(0, gone, u"\n") : QString();
  lines_.DropOldest(extra);
  // With 50 characters gone, a mark at 70 moves to 20, while one at 48 is dropped whole, even if
  // it reaches past 50.
  const auto shift = [gone](TextSpan span) {
    return span.start < gone ? TextSpan{} : TextSpan{span.start - gone, span.length};
  };
  QList<TextSpan> kept;
  for (const TextSpan& mark : std::as_const(marks_))
    if (!shift(mark).isNull()) kept.append(shift(mark));
  marks_ = kept;
  current_ = shift(current_);
  // A selection reaching into the removed part keeps what is left of it; one wholly inside
  // collapses at 0.
  anchor_ = std::max<qint64>(0, anchor_ - gone);
  caret_ = std::max<qint64>(0, caret_ - gone);
  TellRemoved(*this, removed);
  return int(extra);
}

void ChatLogView::settle() {
  if (!burst_) return;
  // Cleared first, because DropOldestLines tells of removals and updateRange follows the bottom
  // only outside a burst.
  burst_ = false;
  const bool hadSelection = anchor_ != caret_;
  const int dropped = std::exchange(droppedInBurst_, 0) + DropOldestLines();
  const qint64 added = std::exchange(addedInBurst_, 0);
  // Taken after the removal has shifted the caret, so that shift alone is not told as a caret
  // move.
  const qint64 caretWas = caret_;
  anchor_ = caret_ = std::max<qint64>(0, Length() - 1);
  updateRange();
  QScrollBar& bar = *verticalScrollBar();
  bar.setValue(following_ ? bar.maximum() : std::max(0, readingAt_ - dropped));
  viewport()->update();
  if (hadSelection) emit copyAvailable(false);
  emit TextChanged();
  // One event for all the lines of a burst, however many they were.
  if (AssistiveTechnologyListens()) {
    // The count may include text that was dropped again within the burst, hence the clamp: 1000
    // characters with 80 added start at 920, and more added than remain starts at 0.
    TellAdded(*this, std::max<qint64>(0, Length() - added));
    TellCaret(*this, hadSelection, caret_ != caretWas);
  }
}

void ChatLogView::updateLook() {
  layouts_.SetLook(font(), viewport()->width() - 2 * kMargin);
  layouts_.SetKept(kScreensKept * visibleLines());
}

int ChatLogView::visibleLines() {
  // Counts lines as one row each, plus one for a line partly shown: 600 pixels at 20 a line give
  // 31, and so 124 layouts kept. The inner maximum prevents a division by zero.
  return std::max(1, viewport()->height() / std::max(1, fontMetrics().lineSpacing()) + 1);
}

// The top line that shows the last line at the bottom.
int ChatLogView::bottomTop() {
  // Climbs from the last line while the one above still fits. With 100 pixels of room and lines of
  // 30, the room goes 70, 40, 10 and the third line from the end is the top. A last line higher
  // than the view becomes the top itself. Only about a screen of lines is measured.
  int room = viewport()->height() - 2 * kMargin;
  qsizetype line = lines_.Count() - 1;
  for (; line > 0; --line) {
    room -= layouts_.Height(line);
    if (room < layouts_.Height(line - 1)) break;
  }
  return int(std::min<qsizetype>(line, std::numeric_limits<int>::max()));
}

void ChatLogView::updateRange() {
  QScrollBar& bar = *verticalScrollBar();
  // Must be read before setRange moves the maximum, or a view at the bottom would no longer be
  // known as such.
  const bool atBottom = bar.value() == bar.maximum();
  bar.setRange(0, bottomTop());
  bar.setPageStep(std::max(1, visibleLines() - 1));
  // During a burst the place is left to settle, which goes by what it was when the burst began.
  if (atBottom && !burst_) bar.setValue(bar.maximum());
}

void ChatLogView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A new width wraps lines anew and changes their heights, so it is passed on before the range is
  // computed.
  updateLook();
  updateRange();
}

void ChatLogView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    // Layouts made with the old font have the wrong widths and heights and cannot be reused.
    layouts_.Forget();
    updateLook();
    updateRange();
  }
}

// The distances count lines, not pixels, so the picture cannot simply be shifted and is painted
// anew.
void ChatLogView::scrollContentsBy(int, int) { viewport()->update(); }

std::pair<qsizetype, int> ChatLogView::lineAtY(int y) {
  // The bar may still point past the end when lines left during a burst and the range has not
  // caught up, so the last line limits it.
  const qsizetype top = std::min<qsizetype>(verticalScrollBar()->value(), lines_.Count() - 1);
  int lineTop = kMargin;
  qsizetype line = top;
  for (; line < lines_.Count() - 1; ++line) {
    const int height = layouts_.Height(line);
    // Stops at the line holding y, or at the last one that starts on screen. With lines of 20 from
    // the margin of 4, y = 50 passes the tops 4 and 24 and gives the third line with top 44.
    if (y < lineTop + height || lineTop + height >= viewport()->height()) break;
    lineTop += height;
  }
  return {line, lineTop};
}

// Lines far off the screen are given a place just beyond its edge, so
// nothing lays out more than a screen to find it.
int ChatLogView::topOf(qsizetype line) {
  // Counts from the same top line as lineAtY, so caret places and clicks agree for lines on
  // screen.
  const qsizetype top = std::min<qsizetype>(verticalScrollBar()->value(), lines_.Count() - 1);
  int y = kMargin;
  if (line < top) {
    for (qsizetype at = top - 1; at >= line && y > -viewport()->height(); --at) y -= layouts_.Height(at);
    return y;
  }
  for (qsizetype at = top; at < line && y < 2 * viewport()->height(); ++at) y += layouts_.Height(at);
  return y;
}

qint64 ChatLogView::positionIn(qsizetype line, QPointF point) {
  const QTextLayout& layout = layouts_.Layout(line);
  QTextLine row = layout.lineAt(0);
  for (int i = 0; i < layout.lineCount(); ++i) {
    row = layout.lineAt(i);
    // A point above the rows takes the first, and one below them ends with the last, so every
    // point gives a position.
    if (point.y() < row.y() + row.height()) break;
  }
  return lines_.Start(line) + row.xToCursor(point.x());
}

qint64 ChatLogView::positionAt(QPoint point) {
  const auto [line, lineTop] = lineAtY(point.y());
  return positionIn(line, QPointF(point.x() - kMargin, point.y() - lineTop));
}

QRect ChatLogView::cursorRect(qint64 position) {
  const qsizetype line = lines_.LineAt(position);
  // Keeps the column inside the line, so a position on its break gives the place after its last
  // character.
  const int column = int(std::clamp<qint64>(position - lines_.Start(line), 0, lines_.TextLength(line)));
  const QTextLayout& layout = layouts_.Layout(line);
  const QTextLine row = layout.lineForTextPosition(column);
  const int top = topOf(line);
  if (!row.isValid()) return QRect(kMargin, top, 1, fontMetrics().height());
  return QRect(kMargin + int(row.cursorToX(column)), top + int(row.y()), 1, int(row.height()));
}

void ChatLogView::ensureCursorVisible() {
  const qsizetype line = lines_.LineAt(caret_);
  QScrollBar& bar = *verticalScrollBar();
  if (line < bar.value()) {
    bar.setValue(int(line));
    return;
  }
  int room = viewport()->height() - 2 * kMargin - layouts_.Height(line);
  qsizetype top = line;
  while (top > bar.value() && room >= layouts_.Height(top - 1)) room -= layouts_.Height(--top);
  if (top > bar.value()) bar.setValue(int(top));
}

void ChatLogView::SetMarks(const QList<TextSpan>& marks, TextSpan current) {
  marks_ = marks;
  // paintEvent finds marks by binary search on their ends, which needs them in order and not
  // overlapping; DropOldestLines keeps this order.
  std::sort(marks_.begin(), marks_.end(), [](TextSpan a, TextSpan b) { return a.start < b.start; });
  current_ = current;
  viewport()->update();
}

void ChatLogView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), palette().brush(QPalette::Base));
  painter.setPen(palette().color(QPalette::Text));
  const qint64 selectionStart = std::min(anchor_, caret_), selectionEnd = std::max(anchor_, caret_);
  const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  int y = kMargin;
  for (qsizetype line = std::min<qsizetype>(verticalScrollBar()->value(), lines_.Count() - 1);
       line < lines_.Count() && y < viewport()->height(); ++line) {
    const QTextLayout& layout = layouts_.Layout(line);
    const int height = int(layout.boundingRect().height());
    // Lines above the area to be painted are not drawn, but their height must still be added to y.
    if (y + height >= event->rect().top()) {
      const qint64 start = lines_.Start(line), end = start + lines_.TextLength(line);
      QList<QTextLayout::FormatRange> grounds;
      // Finds the first mark ending after the line's start. For a line from 30 to 60, a mark 10 to
      // 15 is skipped and one 40 to 45 is drawn at column 10. A mark over several lines is clipped
      // to each.
      auto mark = std::lower_bound(marks_.cbegin(), marks_.cend(), start,
                                   [](TextSpan span, qint64 at) { return span.end() <= at; });
      for (; mark != marks_.cend() && mark->start < end; ++mark)
        grounds.append(
            ground(std::max(mark->start, start), std::min(mark->end(), end), start, kMatchGround, Qt::black));
      // Later grounds cover earlier ones, so the current match shows over the plain marks, and the
      // selection over both.
      if (!current_.isNull() && current_.start < end && current_.end() > start)
        grounds.append(
            ground(std::max(current_.start, start), std::min(current_.end(), end), start, kCurrentGround, Qt::black));
      if (selectionStart < end && selectionEnd > start)
        grounds.append(ground(std::max(selectionStart, start), std::min(selectionEnd, end), start,
                              palette().color(group, QPalette::Highlight),
                              palette().color(group, QPalette::HighlightedText)));
      layout.draw(&painter, QPointF(kMargin, y), grounds);
    }
    // lineAtY and topOf add up layouts_.Height for these lines; this height has to agree with it,
    // or clicks and caret would miss the painted text.
    y += height;
  }
}

}  // namespace chatview
