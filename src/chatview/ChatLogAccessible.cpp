// What assistive technology sees of the chat log: a read-only multi-line
// text, its characters, caret and selection, as a rich text box offers them.
#include "chatview/ChatLogAccessible.h"

#include "chatview/ChatLogView.h"

#include <QAccessibleWidget>
#include <QScrollBar>

#include <limits>

namespace chatview {

namespace {

// The interface counts in int, the log in qint64: position 3,000,000,000 is reported as
// 2,147,483,647.
int Offset(qint64 position) { return int(std::min<qint64>(position, std::numeric_limits<int>::max())); }

// Keeps no copy of the text or the selection: each call asks the view, and changes go back through
// setTextCursor, so the view's own clamping and signals apply.
class ChatLogAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ChatLogAccessible(ChatLogView* log) : QAccessibleWidget(log, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast matters: the caller gets a bare pointer, which must point at the text interface
    // part of the object, not at its start.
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

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return log().toPlainText();
    return QAccessibleWidget::text(kind);
  }

  void selection(int index, int* start, int* end) const override {
    const ChatCursor cursor = log().textCursor();
    *start = *end = 0;
    // The log has at most one selection, so an index other than 0 gives the empty range 0 to 0.
    if (index == 0 && cursor.hasSelection()) {
      *start = Offset(cursor.selectionStart());
      *end = Offset(cursor.selectionEnd());
    }
  }
  int selectionCount() const override { return log().textCursor().hasSelection() ? 1 : 0; }
  // Replaces the selection there is, since the log cannot hold a second one.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  // Putting the caret where it already stands moves the anchor to it, which empties the selection.
  void removeSelection(int) override { setCursorPosition(cursorPosition()); }
  void setSelection(int, int start, int end) override { log().setTextCursor(ChatCursor(log().Lines(), start, end)); }
  int cursorPosition() const override { return Offset(log().textCursor().position()); }
  void setCursorPosition(int position) override { log().setTextCursor(ChatCursor(log().Lines(), position, position)); }
  QString text(int start, int end) const override { return log().Lines().Slice(start, end, u"\n"); }
  int characterCount() const override { return Offset(log().Length()); }
  QRect characterRect(int offset) const override {
    QRect place = log().cursorRect(offset);
    // A character is as wide as the way to the next caret place. At a line's end that place is at
    // the left of the next line, say 4 after 54, and the -50 is raised to 1.
    place.setWidth(std::max(1, log().cursorRect(offset + 1).left() - place.left()));
    return QRect(log().viewport()->mapToGlobal(place.topLeft()), place.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Offset(log().positionAt(log().viewport()->mapFromGlobal(point)));
  }
  void scrollToSubstring(int start, int) override {
    // ensureCursorVisible follows the caret, so the caret has to move first; a selection is lost
    // by it.
    log().setTextCursor(ChatCursor(log().Lines(), start, start));
    log().ensureCursorVisible();
  }
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

 private:
  ChatLogView& log() const { return *static_cast<ChatLogView*>(widget()); }
};

QAccessibleInterface* MakeChatLogAccessible(const QString& className, QObject* object) {
  // Qt also asks with the names of an object's base classes; null lets it go on to other
  // factories.
  if (className != QLatin1StringView(ChatLogView::staticMetaObject.className())) return nullptr;
  auto* log = qobject_cast<ChatLogView*>(object);
  return log ? new ChatLogAccessible(log) : nullptr;
}

}  // namespace

void InstallChatLogAccessible() {
  // Every ChatLogView calls this when it is built; the static's initialiser runs on the first call
  // only, so the factory is registered once.
  static const bool installed = [] {
    QAccessible::installFactory(&MakeChatLogAccessible);
    return true;
  }();
  (void)installed;
}

}  // namespace chatview
