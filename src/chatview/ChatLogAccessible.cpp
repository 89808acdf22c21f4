// What assistive technology sees of the chat log: a read-only multi-line
// text, its characters, caret and selection, as a rich text box offers them.
#include "chatview/ChatLogAccessible.h"

#include "chatview/ChatLogView.h"

#include <QAccessibleWidget>
#include <QScrollBar>

#include <algorithm>
#include <limits>
#include <optional>

namespace chatview {

namespace {

// The log counts in 64 bits while Qt's accessibility interface takes int, so positions past the
// int range are held at its top: 3000000000 becomes 2147483647 instead of wrapping to a negative
// offset.
int asOffset(qint64 position) { return int(std::min<qint64>(position, std::numeric_limits<int>::max())); }

// Answers come from the widget at the time of each call; nothing of the text is cached here, so
// there is nothing to refresh when the log changes.
class ChatLogAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  // The role is that of an editable text even though the log takes no typing; state() adds the
  // read-only flag that sets it apart.
  explicit ChatLogAccessible(ChatLogView* log) : QAccessibleWidget(log, QAccessible::EditableText) {}

  // The cast must be made before the pointer turns into void*: the text interface is the second
  // base, so its address differs from that of the object.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }

  // Only the value is the log's whole text, which is built anew on each request; name, description
  // and the rest stay with the base class.
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return log().toPlainText();
    return QAccessibleWidget::text(kind);
  }

  // The log has at most one selection, so an index other than 0, or a bare caret, gives the empty
  // range 0 to 0.
  void selection(int index, int* start, int* end) const override {
    const ChatCursor cursor = log().textCursor();
    *start = *end = 0;
    if (index == 0 && cursor.hasSelection()) {
      *start = asOffset(cursor.selectionStart());
      *end = asOffset(cursor.selectionEnd());
    }
  }
  int selectionCount() const override { return log().textCursor().hasSelection() ? 1 : 0; }
  // With room for a single selection, adding one replaces the one that stands.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  // Setting the caret where it already is makes anchor and caret equal, which ends the selection
  // without moving the caret.
  void removeSelection(int) override { setCursorPosition(cursorPosition()); }
  // The start becomes the anchor and the end the caret. Offsets outside the text need no check
  // here, as ChatLogView::select clamps both.
  void setSelection(int, int start, int end) override { log().setTextCursor(ChatCursor(log().Lines(), start, end)); }
  int cursorPosition() const override { return asOffset(log().textCursor().position()); }
  void setCursorPosition(int position) override { log().setTextCursor(ChatCursor(log().Lines(), position, position)); }
  QString text(int start, int end) const override { return log().Lines().Slice(start, end, u"\n"); }
  int characterCount() const override { return asOffset(log().Length()); }
  // The width is the distance to the next character's left edge. At the end of a row the next one
  // stands further left on another row, so the difference is negative and 1 is used: edges 40 and
  // 47 give 7, edges 40 and 4 give 1.
  QRect characterRect(int offset) const override {
    QRect place = log().cursorRect(offset);
    place.setWidth(std::max(1, log().cursorRect(offset + 1).left() - place.left()));
    return QRect(log().viewport()->mapToGlobal(place.topLeft()), place.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return asOffset(log().positionAt(log().viewport()->mapFromGlobal(point)));
  }
  // ensureCursorVisible works from the caret, so the caret has to go to the start of the passage
  // first; this also ends a selection.
  void scrollToSubstring(int start, int) override {
    log().setTextCursor(ChatCursor(log().Lines(), start, start));
    log().ensureCursorVisible();
  }
  // Lines are answered from the log directly; other boundaries go to Qt's general version, which
  // works through text() and characterCount(). Before the first line the index is -1, which
  // lineText answers with an empty text.
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    if (!byLines(type)) return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
    return lineText(lineAt(offset) - 1, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    if (!byLines(type)) return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
    return lineText(lineAt(offset), start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    if (!byLines(type)) return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
    return lineText(lineAt(offset) + 1, start, end);
  }

  // One run per colour, never empty: a reader joins the runs of a line to
  // speak it, so a run that missed a character would lose it. A line's
  // break belongs to its last run; the end of the text is read as the run
  // before it, as Qt's text boxes do.
  QString attributes(int offset, int* start, int* end) const override {
    const qint64 count = log().Length();
    // By Qt's convention -2 stands for the caret. It is resolved first so that the caret at the
    // very end also gets the step back below.
    if (offset == -2) offset = cursorPosition();
    // In an empty log this makes offset 0 into -1, which the next test turns into the "no run"
    // answer.
    if (offset == count) offset = int(count) - 1;
    if (offset < 0 || offset >= count) {
      *start = *end = -1;
      return {};
    }
    const ChatLines& lines = log().Lines();
    const qsizetype line = lines.LineAt(offset);
    const qint64 lineStart = lines.Start(line), column = offset - lineStart;
    // Starts as the whole line with its break, so the last run keeps the break unless a later run
    // cuts it short.
    qint64 runStart = 0, runEnd = lineEnd(line) - lineStart;
    std::optional<QRgb> colour;
    // Runs come in rising order, and the last one starting at or before the column wins. With runs
    // at 0 and 6 and column 3, the first sets the start to 0 and the second ends it at 6, giving 0
    // to 6 within the line.
    for (const ChatLines::Run& run : lines.Runs(line)) {
      if (run.start > column) {
        runEnd = run.start;
        break;
      }
      runStart = run.start;
      colour = run.colour;
    }
    *start = asOffset(lineStart + runStart);
    *end = asOffset(lineStart + runEnd);
    // Text without a colour of its own is reported in the palette's text colour, the pen
    // paintEvent draws it with.
    const QColor shown = colour ? QColor(*colour) : log().palette().color(QPalette::Text);
    return QStringLiteral("fg-color:%1,%2,%3;").arg(shown.red()).arg(shown.green()).arg(shown.blue());
  }

 private:
  // The cast holds because makeChatLogAccessible creates this object for a ChatLogView only. It
  // returns a non-const log, since asking for a place may lay out lines.
  ChatLogView& log() const { return *static_cast<ChatLogView*>(widget()); }

  static bool byLines(QAccessible::TextBoundaryType type) {
    return type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary;
  }
  // Offsets outside the text are clamped, so a line index within the log comes back and the
  // callers' steps of one line up or down stay meaningful.
  qsizetype lineAt(int offset) const {
    if (offset == -2) offset = cursorPosition();
    return log().Lines().LineAt(std::clamp<qint64>(offset, 0, log().Length()));
  }
  // Where the line ends, its line break included.
  qint64 lineEnd(qsizetype line) const {
    const ChatLines& lines = log().Lines();
    // The last line has no break. For "ab" and "cd" the ends are 0 + 2 + 1 = 3, where the second
    // line starts, and 3 + 2 = 5, the length of the text.
    return lines.Start(line) + lines.TextLength(line) + (line + 1 < lines.Count() ? 1 : 0);
  }
  // Lines of the log are read straight from it, never through its whole text.
  QString lineText(qsizetype line, int* start, int* end) const {
    const ChatLines& lines = log().Lines();
    // The neighbour of the first or last line may not exist; -1 for both ends with an empty text
    // says so.
    if (line < 0 || line >= lines.Count()) {
      *start = *end = -1;
      return {};
    }
    *start = asOffset(lines.Start(line));
    *end = asOffset(lineEnd(line));
    return lines.Slice(lines.Start(line), lineEnd(line), u"\n");
  }
};

// Qt asks each installed factory in turn, also for other widgets, so a null answer lets the search
// go on. The object returned belongs to Qt's accessibility cache.
QAccessibleInterface* makeChatLogAccessible(const QString& className, QObject* object) {
  if (className != QLatin1StringView(ChatLogView::staticMetaObject.className())) return nullptr;
  auto* log = qobject_cast<ChatLogView*>(object);
  return log ? new ChatLogAccessible(log) : nullptr;
}

}  // namespace

bool AssistiveTechnologyListens() { return QAccessible::isActive(); }

// `from` counts in the text as it stands after old lines have left, and only the new tail is
// copied out of the log.
void TellAdded(ChatLogView& log, qint64 from) {
  if (from >= log.Length()) return;
  QAccessibleTextInsertEvent added(&log, asOffset(from), log.Lines().Slice(from, log.Length(), u"\n"));
  QAccessible::updateAccessibility(&added);
}

// DropOldestLines passes an empty text when there is nothing to tell, and then no event goes out.
void TellRemoved(ChatLogView& log, const QString& text) {
  if (text.isEmpty()) return;
  QAccessibleTextRemoveEvent removed(&log, 0, text);
  QAccessible::updateAccessibility(&removed);
}

void TellReplaced(ChatLogView& log, const QString& before) {
  QAccessibleTextUpdateEvent replaced(&log, 0, before, log.toPlainText());
  QAccessible::updateAccessibility(&replaced);
}

// The caret is set apart from the range because it may stand at either end: anchor 9 and caret 4
// give the selection 4 to 9 with the caret at 4.
void TellCaret(ChatLogView& log, bool selectionChanged, bool caretMoved) {
  const ChatCursor cursor = log.textCursor();
  if (selectionChanged) {
    QAccessibleTextSelectionEvent selected(&log, asOffset(cursor.selectionStart()), asOffset(cursor.selectionEnd()));
    selected.setCursorPosition(asOffset(cursor.position()));
    QAccessible::updateAccessibility(&selected);
  }
  if (caretMoved) {
    QAccessibleTextCursorEvent moved(&log, asOffset(cursor.position()));
    QAccessible::updateAccessibility(&moved);
  }
}

void InstallChatLogAccessible() {
  // The initialiser of a local static runs once, so every ChatLogView constructor may call this
  // without the factory being installed twice.
  static const bool installed = [] {
    QAccessible::installFactory(&makeChatLogAccessible);
    return true;
  }();
  (void)installed;
}

}  // namespace chatview
