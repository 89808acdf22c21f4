// Qt's own line box interface keeps a masked text from being read, but the
// text-changed events its boxes send carry every character typed, and the
// desktop's bridge passes them on: a screen reader would speak a password
// as it is typed. Our interface and an update handler in front of the
// bridge keep both to the mask.
#include "ui/LineBoxAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QStyle>
#include <QValidator>

namespace ui {

namespace {

// The box itself is passed to its style, so a mask character set in the box's style sheet is the
// one returned.
QChar maskOf(const QLineEdit& box) {
  return QChar(box.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &box));
}

// The length is kept, so positions in an event still fit the box: "abc" becomes "***".
QString asMask(const QLineEdit& box, const QString& text) { return QString(text.size(), maskOf(box)); }

// Reads the box afresh on every call and stores nothing, so a change of echo mode counts at once.
// Methods that would give away characters or their widths test Masked first; counts and caret
// positions do not.
class LineBoxAccessible final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
 public:
  explicit LineBoxAccessible(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast matters: each base lies at its own address in the object, and the caller takes the
    // void pointer for exactly that base.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = box().isReadOnly();
    state.editable = !box().isReadOnly();
    state.passwordEdit = box().echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    // A masked box gives an empty value here, not a row of mask characters.
    if (kind == QAccessible::Value) return Masked(box()) ? QString() : box().text();
    QString text = QAccessibleWidget::text(kind);
    // The placeholder stands in only where the box has no description of its own.
    if (text.isEmpty() && kind == QAccessible::Description) text = box().placeholderText();
    return text;
  }
  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind != QAccessible::Value) return QAccessibleWidget::setText(kind, text);
    // QLineEdit::setText does not ask the validator, so it is asked here. Text that is only
    // Intermediate is refused too, since nobody is there to finish typing it.
    if (!box().isReadOnly() && acceptable(text)) box().setText(text);
  }

  // Positions and lengths stay true (the mask shows them on screen); the
  // characters are never told.
  QString text(int start, int end) const override {
    if (Masked(box()) || start > end) return {};
    // `end` is exclusive: 2 to 5 gives the three characters at 2, 3 and 4.
    return box().text().mid(start, end - start);
  }
  int characterCount() const override { return int(box().text().size()); }
  int cursorPosition() const override { return box().cursorPosition(); }
  void setCursorPosition(int position) override { box().setCursorPosition(position); }
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // A line box has at most one selection, index 0; for another index, or with nothing selected,
    // both ends stay 0.
    if (index != 0 || !box().hasSelectedText()) return;
    *start = box().selectionStart();
    *end = *start + box().selectionLength();
  }
  int selectionCount() const override { return box().hasSelectedText() ? 1 : 0; }
  // With room for one selection only, adding one replaces what was selected.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) box().deselect();
  }
  void setSelection(int index, int start, int end) override {
    // QLineEdit wants a start and a length, not two ends: 2 to 5 becomes 2 and 3.
    if (index == 0) box().setSelection(start, end - start);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    // The qualified call reaches Qt's default search for text boundaries, which works through this
    // class's own text and characterCount.
    return bounded(offset, start, end,
                   [&](int at) { return QAccessibleTextInterface::textBeforeOffset(at, type, start, end); });
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return bounded(offset, start, end,
                   [&](int at) { return QAccessibleTextInterface::textAtOffset(at, type, start, end); });
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return bounded(offset, start, end,
                   [&](int at) { return QAccessibleTextInterface::textAfterOffset(at, type, start, end); });
  }
  // The box has one look throughout: one run over all of it.
  QString attributes(int offset, int* start, int* end) const override {
    const int count = characterCount();
    if (Masked(box()) || offset < 0 || offset > count) {
      *start = *end = -1;
    } else {
      *start = 0;
      *end = count;
    }
    return {};
  }
  // From where the caret really stands, so a box scrolled sideways is right.
  QRect characterRect(int offset) const override {
    if (Masked(box()) || offset < 0 || offset >= characterCount()) return {};
    const QString text = box().text();
    const QFontMetrics metrics = box().fontMetrics();
    const QRect caret = box().inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Measures from the caret to the character: with the caret at x 50 and position 5, and text
    // widths of 35 up to there and 14 up to offset 2, the character at 2 starts at 50 + 14 - 35 =
    // 29.
    const int x = caret.center().x() + metrics.horizontalAdvance(text.left(offset)) -
                  metrics.horizontalAdvance(text.left(box().cursorPosition()));
    // At least one pixel wide, so a character without a width of its own still has a place.
    const QRect place(x, caret.top(), std::max(1, metrics.horizontalAdvance(text.at(offset))), caret.height());
    return QRect(box().mapToGlobal(place.topLeft()), place.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    if (Masked(box())) return -1;
    return box().cursorPositionAt(box().mapFromGlobal(point));
  }
  void scrollToSubstring(int start, int end) override {
    // The box scrolls just far enough to show its caret, so the caret visits the end and then the
    // start, where it stays.
    box().setCursorPosition(end);
    box().setCursorPosition(start);
  }

  // This and the two edits below change a copy and set the whole text, which moves the caret to
  // the end and clears the undo history.
  void deleteText(int start, int end) override { box().setText(box().text().remove(start, end - start)); }
  void insertText(int offset, const QString& text) override { box().setText(box().text().insert(offset, text)); }
  void replaceText(int start, int end, const QString& text) override {
    box().setText(box().text().replace(start, end - start, text));
  }

 private:
  // The cast holds because the constructor takes nothing but a QLineEdit.
  QLineEdit& box() const { return *static_cast<QLineEdit*>(widget()); }

  // Takes a copy because a validator may alter the text it checks; such changes are dropped. A box
  // without a validator accepts everything.
  bool acceptable(QString text) const {
    int position = 0;
    return !box().validator() || box().validator()->validate(text, position) == QValidator::Acceptable;
  }

  // Shared front of the three boundary searches: a masked box answers -1 for both ends and no
  // text, and an offset of -2 stands for the caret.
  template <class Find>
  QString bounded(int offset, int* start, int* end, Find find) const {
    if (Masked(box())) {
      *start = *end = -1;
      return {};
    }
    return find(offset == -2 ? cursorPosition() : offset);
  }
};

QAccessibleInterface* makeLineBoxAccessible(const QString& className, QObject* object) {
  // Qt asks with the object's own class name first and then those of its bases, so a subclass of
  // QLineEdit can arrive here too. A null answer leaves the object to other factories.
  if (className != u"QLineEdit") return nullptr;
  auto* box = qobject_cast<QLineEdit*>(object);
  // A spin box's inner line is told through the spin box, as Qt does.
  if (!box || box->objectName() == u"qt_spinbox_lineedit") return nullptr;
  return new LineBoxAccessible(box);
}

// The handler that stood before ours, or null where Qt's own dispatch was in use.
QAccessible::UpdateHandler passOn = nullptr;

void tellMasked(QAccessibleEvent* event);

// Qt's own dispatch to the desktop, when nothing else stood before us.
void pass(QAccessibleEvent* event) {
  if (passOn) return passOn(event);
  // Qt has applied a table's change before any handler runs; sent again it
  // would apply it twice, and the desktop's bridge ignores it anyway.
  if (event->type() == QAccessible::TableModelChanged) return;
  // While our handler is installed, updateAccessibility would call it again without end. It steps
  // aside for this one event and must be put back afterwards.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(&tellMasked);
}

void tellMasked(QAccessibleEvent* event) {
  ToldEvent told = EventToTell(*event);
  if (told.keep) return pass(event);
  // With neither `keep` nor `instead`, the event ends here.
  if (told.instead) pass(told.instead.get());
}

}  // namespace

bool Masked(const QLineEdit& box) { return box.echoMode() != QLineEdit::Normal; }

// Only text changes of a masked box are replaced or dropped. The event's type decides which class
// it is cast to, so each case must match its cast.
ToldEvent EventToTell(QAccessibleEvent& event) {
  const auto* box = qobject_cast<const QLineEdit*>(event.object());
  if (!box || !Masked(*box)) return {};
  QObject* object = event.object();
  switch (event.type()) {
    case QAccessible::TextInserted: {
      // NoEcho shows nothing on screen, not even the length, so no masked copy is sent either.
      if (box->echoMode() == QLineEdit::NoEcho) return {false, nullptr};
      const auto& inserted = static_cast<const QAccessibleTextInsertEvent&>(event);
      return {false, std::make_unique<QAccessibleTextInsertEvent>(object, inserted.changePosition(),
                                                                  asMask(*box, inserted.textInserted()))};
    }
    case QAccessible::TextRemoved: {
      if (box->echoMode() == QLineEdit::NoEcho) return {false, nullptr};
      const auto& removed = static_cast<const QAccessibleTextRemoveEvent&>(event);
      return {false, std::make_unique<QAccessibleTextRemoveEvent>(object, removed.changePosition(),
                                                                  asMask(*box, removed.textRemoved()))};
    }
    case QAccessible::TextUpdated: {
      if (box->echoMode() == QLineEdit::NoEcho) return {false, nullptr};
      const auto& updated = static_cast<const QAccessibleTextUpdateEvent&>(event);
      // Both sides are masked separately: "ab" replaced by "xyz" is told as "**" replaced by
      // "***".
      return {false, std::make_unique<QAccessibleTextUpdateEvent>(object, updated.changePosition(),
                                                                  asMask(*box, updated.textRemoved()),
                                                                  asMask(*box, updated.textInserted()))};
    }
    default:
      return {};
  }
}

void InstallLineBoxAccessible() {
  // The static runs this once. A second run would get tellMasked back as the earlier handler, and
  // pass would then call it forever.
  static const bool installed = [] {
    QAccessible::installFactory(&makeLineBoxAccessible);
    passOn = QAccessible::installUpdateHandler(&tellMasked);
    return true;
  }();
  (void)installed;
}

}  // namespace ui
