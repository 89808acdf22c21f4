// The log's selection: by mouse (press and drag, a double click for a word,
// Shift and a click to extend) and by keyboard (Shift with the arrows, Home
// and End; select all), copying, finding text and the web address under the
// pointer.
#include "chatview/ChatLinks.h"
#include "chatview/ChatLogAccessible.h"
#include "chatview/ChatLogView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace chatview {

// Mouse, keyboard and setTextCursor all change the selection through here. Both ends are clamped
// before they are compared, so callers may pass -1 or one past the end, and a step beyond the text
// ends as no change and no signal.
void ChatLogView::select(qint64 anchor, qint64 position) {
  anchor = std::clamp<qint64>(anchor, 0, Length());
  position = std::clamp<qint64>(position, 0, Length());
  // Taken before the members change, as copyAvailable is only sent when the selection turns from
  // empty to not empty or back.
  const bool had = anchor_ != caret_, has = anchor != position;
  if (anchor == anchor_ && position == caret_) return;
  const bool moved = position != caret_;
  anchor_ = anchor;
  caret_ = position;
  viewport()->update();
  if (had != has) emit copyAvailable(has);
  emit selectionChanged();
  // A bare caret that moves is told as a caret move alone; a selection that appears, changes or
  // ends is told as well.
  if (AssistiveTechnologyListens()) TellCaret(*this, had || has, moved);
}

// A null cursor carries 0 and 0 and would send the caret to the start, so the result of find needs
// an isNull check before it is passed here.
void ChatLogView::setTextCursor(const ChatCursor& cursor) { select(cursor.anchor(), cursor.position()); }

void ChatLogView::selectAll() { select(0, Length()); }

// Without a selection the clipboard keeps what it holds.
void ChatLogView::copy() const {
  if (anchor_ != caret_) QGuiApplication::clipboard()->setText(textCursor().selectedText());
}

// Nothing is selected here: the caller gets the match with its anchor at the start and caret at
// the end, or a null cursor when there is none.
ChatCursor ChatLogView::find(const QString& text, qint64 from, bool backwards) const {
  const TextSpan match = lines_.Find(text, from, backwards);
  if (match.isNull()) return {};
  return {lines_, match.start, match.end()};
}

QString ChatLogView::anchorAt(QPoint point) {
  const auto [line, lineTop] = lineAtY(point.y());
  // Lines that cannot hold an address leave here, before their text is copied and searched; this
  // matters because the pointer may ask on every move.
  if (!lines_.MayHoldLinks(line)) return {};
  const QTextLayout& layout = layouts_.Layout(line);
  // The 4 is the left margin the lines are painted at, kMargin in ChatLogView.cpp, and has to
  // change together with it.
  const QPointF inLine(point.x() - 4, point.y() - lineTop);
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine row = layout.lineAt(i);
    if (inLine.y() < row.y() || inLine.y() >= row.y() + row.height()) continue;
    // Without this, blank space right of a row would count as its last character, and an address
    // ending the row would answer far beside itself.
    if (inLine.x() < 0 || inLine.x() > row.naturalTextWidth()) return {};
    // Takes the character under the point rather than the nearest gap between two, so the right
    // half of an address's last letter still belongs to it. An address at 6 of length 10 covers
    // columns 6 to 15.
    const int column = row.xToCursor(inLine.x(), QTextLine::CursorOnCharacter);
    const QString text = lines_.Text(line);
    for (const LinkSpan& link : FindLinks(text))
      if (column >= link.start && column < link.start + link.length) return text.mid(link.start, link.length);
    return {};
  }
  return {};
}

// Grows both ways from the position over letters and digits within one line. In "hi bob!" position
// 4 gives 3 to 6. Where neither neighbour is a letter or digit the range is empty and only the
// caret moves.
void ChatLogView::selectWordAt(qint64 position) {
  const qsizetype line = lines_.LineAt(position);
  const QString text = lines_.Text(line);
  const auto inWord = [&](qsizetype at) { return at >= 0 && at < text.size() && text[at].isLetterOrNumber(); };
  qsizetype from = position - lines_.Start(line), to = from;
  while (inWord(from - 1)) --from;
  while (inWord(to)) ++to;
  select(lines_.Start(line) + from, lines_.Start(line) + to);
}

void ChatLogView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  const qint64 at = positionAt(event->position().toPoint());
  // With Shift the old anchor stays, so the selection stretches to the click; otherwise both ends
  // meet at it and a drag starts from there.
  select(event->modifiers() & Qt::ShiftModifier ? anchor_ : at, at);
  dragging_ = true;
}

// Dragging past the top or the bottom scrolls a line at a time.
void ChatLogView::mouseMoveEvent(QMouseEvent* event) {
  // The viewport tracks the mouse, so moves also arrive with no button held; only those after a
  // left press select.
  if (!dragging_) return QAbstractScrollArea::mouseMoveEvent(event);
  const QPoint point = event->position().toPoint();
  QScrollBar& bar = *verticalScrollBar();
  if (point.y() < 0) bar.setValue(bar.value() - 1);
  if (point.y() > viewport()->height()) bar.setValue(bar.value() + 1);
  // Measured after the scrolling above, because positionAt counts from the line now at the top.
  select(anchor_, positionAt(point));
}

void ChatLogView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
  dragging_ = false;
  QClipboard& clipboard = *QGuiApplication::clipboard();
  // Only platforms with a separate selection clipboard, such as X11, take the selected text
  // without an explicit copy.
  if (anchor_ != caret_ && clipboard.supportsSelection())
    clipboard.setText(textCursor().selectedText(), QClipboard::Selection);
}

void ChatLogView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(event);
  // The release of the first click has already ended the drag, so small moves during the second
  // click leave the word selected.
  selectWordAt(positionAt(event->position().toPoint()));
}

// Shift with an arrow, Home or End moves the caret's end of the selection.
void ChatLogView::moveCaret(QKeyEvent* event) {
  const qsizetype line = lines_.LineAt(caret_);
  const qint64 column = caret_ - lines_.Start(line);
  // Lines here are lines of the log, not wrapped rows. The column is cut to the target's length
  // and not remembered: from column 10 over a line of 4 characters the caret goes to 4, and the
  // next step starts from 4.
  const auto inLine = [&](qsizetype other) {
    other = std::clamp<qsizetype>(other, 0, lines_.Count() - 1);
    return lines_.Start(other) + std::min<qint64>(column, lines_.TextLength(other));
  };
  qint64 to = caret_;
  switch (event->key()) {
    case Qt::Key_Left:
      // May become -1, as the step right may pass the end; select clamps both.
      to = caret_ - 1;
      break;
    case Qt::Key_Right:
      to = caret_ + 1;
      break;
    case Qt::Key_Up:
      to = inLine(line - 1);
      break;
    case Qt::Key_Down:
      to = inLine(line + 1);
      break;
    case Qt::Key_Home:
      to = event->modifiers() & Qt::ControlModifier ? 0 : lines_.Start(line);
      break;
    case Qt::Key_End:
      to = event->modifiers() & Qt::ControlModifier ? Length() : lines_.Start(line) + lines_.TextLength(line);
      break;
    default:
      return;
  }
  // The caret must be moved before ensureCursorVisible, which reads it.
  select(anchor_, to);
  ensureCursorVisible();
}

void ChatLogView::keyPressEvent(QKeyEvent* event) {
  QScrollBar& bar = *verticalScrollBar();
  if (event == QKeySequence::Copy) {
    copy();
  } else if (event == QKeySequence::SelectAll) {
    selectAll();
  } else if (event->modifiers() & Qt::ShiftModifier) {
    moveCaret(event);
  } else if (event->key() == Qt::Key_Up) {
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
  } else if (event->key() == Qt::Key_Down) {
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
  } else if (event->key() == Qt::Key_PageUp) {
    bar.triggerAction(QAbstractSlider::SliderPageStepSub);
  } else if (event->key() == Qt::Key_PageDown) {
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
  } else if (event->key() == Qt::Key_Home && event->modifiers() & Qt::ControlModifier) {
    bar.setValue(bar.minimum());
  } else if (event->key() == Qt::Key_End && event->modifiers() & Qt::ControlModifier) {
    bar.setValue(bar.maximum());
  } else {
    // Keys not handled here must not reach the accept below, so that the base class decides about
    // them.
    return QAbstractScrollArea::keyPressEvent(event);
  }
  event->accept();
}

// Copy and select all stay the log's own keys, not the window's shortcuts.
bool ChatLogView::event(QEvent* event) {
  // Qt asks with this event before it triggers a shortcut; accepting it makes the key arrive in
  // keyPressEvent as an ordinary press.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key == QKeySequence::Copy || key == QKeySequence::SelectAll) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

}  // namespace chatview
