#include "chatview/ChatFindBar.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace chatview {

namespace {

QToolButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
  auto* control = new QToolButton(parent);
  control->setObjectName(QString::fromLatin1(name));
  control->setText(caption);
  control->setToolTip(tip);
  control->setAutoRaise(true);
  return control;
}

QTextEdit::ExtraSelection mark(const QTextCursor& match, const QColor& ground) {
  QTextEdit::ExtraSelection selection;
  selection.cursor = match;
  selection.format.setBackground(ground);
  selection.format.setForeground(Qt::black);
  return selection;
}

const QColor kMatchGround(255, 230, 80);
const QColor kCurrentGround(255, 150, 40);

// The document's blocks as lines; the block last read is kept, so reading
// in order costs a step per line.
class DocumentLines final : public SearchLines {
 public:
  explicit DocumentLines(const QTextDocument& document) : document_(document) {}
  qsizetype LineCount() const override { return document_.blockCount(); }
  QString Line(qsizetype line) const override { return blockAt(line).text(); }

  QTextBlock blockAt(qsizetype line) const {
    if (last_.isValid() && last_.blockNumber() == line - 1 && last_.next().isValid()) {
      last_ = last_.next();
    } else if (!(last_.isValid() && last_.blockNumber() == line)) {
      last_ = document_.findBlockByNumber(int(line));
    }
    return last_;
  }
  void forget() { last_ = QTextBlock(); }

 private:
  const QTextDocument& document_;
  mutable QTextBlock last_;
};

}  // namespace

ChatFindBar::ChatFindBar(QPlainTextEdit& log, QWidget* parent)
    : QWidget(parent),
      txtFind(new QLineEdit(this)),
      cmdPrevious(button(this, "cmdPrevious", QStringLiteral("\u25B2"), QStringLiteral("Previous (Shift+Enter)"))),
      cmdNext(button(this, "cmdNext", QStringLiteral("\u25BC"), QStringLiteral("Next (Enter)"))),
      lblMatches(new QLabel(this)),
      cmdCloseFind(button(this, "cmdCloseFind", QStringLiteral("\u2715"), QStringLiteral("Close (Esc)"))),
      log_(log) {
  setObjectName(QStringLiteral("findChat"));
  txtFind->setObjectName(QStringLiteral("txtFind"));
  txtFind->setPlaceholderText(QStringLiteral("Find in chat"));
  txtFind->setClearButtonEnabled(true);
  lblMatches->setObjectName(QStringLiteral("lblMatches"));
  lblMatches->setTextFormat(Qt::PlainText);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  row->addWidget(txtFind, 1);
  row->addWidget(cmdPrevious);
  row->addWidget(cmdNext);
  row->addWidget(lblMatches);
  row->addWidget(cmdCloseFind);
  hide();

  slices_.setInterval(0);
  connect(&slices_, &QTimer::timeout, this, &ChatFindBar::searchOn);
  connect(txtFind, &QLineEdit::textChanged, this, &ChatFindBar::Search);
  connect(txtFind, &QLineEdit::returnPressed, this, &ChatFindBar::FindNext);
  connect(cmdNext, &QToolButton::clicked, this, &ChatFindBar::FindNext);
  connect(cmdPrevious, &QToolButton::clicked, this, &ChatFindBar::FindPrevious);
  connect(cmdCloseFind, &QToolButton::clicked, this, &ChatFindBar::Close);
  // The marks follow the part of the log in view.
  connect(log_.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (isVisible()) markVisible();
  });
  connect(log_.document(), &QTextDocument::contentsChange, this, [this] {
    if (!isVisible()) return;
    if (auto* lines = static_cast<DocumentLines*>(lines_.get())) lines->forget();
    markVisible();
  });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &ChatFindBar::Close);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return), this, this, &ChatFindBar::FindPrevious);
  previous->setContext(Qt::WidgetWithChildrenShortcut);
}

ChatFindBar::~ChatFindBar() = default;

void ChatFindBar::Open() {
  if (isHidden()) {
    full_ = log_.geometry();
    lines_ = std::make_unique<DocumentLines>(*log_.document());
    show();
    Dock();
    Search();
  }
  txtFind->setFocus();
  txtFind->selectAll();
}

// Nothing of the search stays behind: no marks, no selection, no reader.
void ChatFindBar::Close() {
  if (isHidden()) return;
  hide();
  slices_.stop();
  search_.Stop();
  log_.setGeometry(full_);
  log_.setExtraSelections({});
  QTextCursor caret = log_.textCursor();
  caret.clearSelection();
  log_.setTextCursor(caret);
  current_.reset();
  lines_.reset();
  if (input_) input_->setFocus();
}

void ChatFindBar::Relayout() {
  full_ = log_.geometry();
  if (!isHidden()) Dock();
}

void ChatFindBar::Dock() {
  const int height = sizeHint().height();
  log_.setGeometry(full_.adjusted(0, 0, 0, -height - 2));
  setGeometry(full_.left(), full_.bottom() + 1 - height, full_.width(), height);
}

void ChatFindBar::FindNext() { Step(false); }
void ChatFindBar::FindPrevious() { Step(true); }

QTextCursor ChatFindBar::Current() const {
  if (!current_ || !lines_) return QTextCursor();
  const QTextBlock block = static_cast<DocumentLines&>(*lines_).blockAt(current_->line);
  QTextCursor match(block);
  match.setPosition(block.position() + int(current_->column));
  match.setPosition(block.position() + int(current_->column + search_.Wanted().size()), QTextCursor::KeepAnchor);
  return match;
}

// Starts over from where the current match starts, so that typing on keeps
// the match in place; the first slice runs at once.
void ChatFindBar::Search() {
  if (!lines_) return;
  search_.Start(*lines_, txtFind->text(), current_.value_or(LineMatch{}));
  shownFromPlace_ = false;
  searchOn();
}

void ChatFindBar::searchOn() {
  QElapsedTimer slice;
  slice.start();
  const bool done = search_.Continue([&slice] { return slice.elapsed() < kSliceMs; });
  if (done) {
    slices_.stop();
  } else if (!slices_.isActive()) {
    slices_.start();
  }
  // The match from the place is shown as soon as it is found; the first of
  // all (or none) only once the search knows there is none after the place.
  if (!shownFromPlace_ && (search_.FoundFromPlace() || done)) {
    shownFromPlace_ = true;
    Show(search_.FirstFromPlace());
  } else {
    showCount();
  }
}

void ChatFindBar::Step(bool backwards) {
  if (!lines_ || txtFind->text().isEmpty() || (!search_.Running() && search_.Count() == 0)) return;
  const LineMatch at = current_.value_or(backwards ? LineMatch{0, 0} : LineMatch{0, -1});
  Show(LineSearch::Step(*lines_, txtFind->text(), at, backwards));
}

// The current match stands out from the others and is scrolled into view;
// with none, nothing in the log stays selected.
void ChatFindBar::Show(std::optional<LineMatch> match) {
  current_ = match;
  if (match) {
    log_.setTextCursor(Current());
    log_.ensureCursorVisible();
  } else {
    QTextCursor caret = log_.textCursor();
    caret.clearSelection();
    log_.setTextCursor(caret);
  }
  markVisible();
  showCount();
}

// Only the lines in view are looked at: marks for a million matches would
// cost more than the search.
void ChatFindBar::markVisible() {
  QList<QTextEdit::ExtraSelection> marks;
  const QString wanted = txtFind->text();
  if (!wanted.isEmpty() && (search_.Count() > 0 || search_.Running())) {
    const QWidget& view = *log_.viewport();
    QTextBlock block = log_.cursorForPosition(QPoint(0, 0)).block();
    const QTextBlock last = log_.cursorForPosition(QPoint(view.width(), view.height())).block();
    for (; block.isValid(); block = block.next()) {
      const QString text = block.text();
      for (qsizetype at = text.indexOf(wanted, 0, Qt::CaseInsensitive); at >= 0;
           at = text.indexOf(wanted, at + wanted.size(), Qt::CaseInsensitive)) {
        QTextCursor match(block);
        match.setPosition(block.position() + int(at));
        match.setPosition(block.position() + int(at + wanted.size()), QTextCursor::KeepAnchor);
        marks.append(mark(match, kMatchGround));
      }
      if (block == last) break;
    }
  }
  if (current_) marks.append(mark(Current(), kCurrentGround));
  log_.setExtraSelections(marks);
}

void ChatFindBar::showCount() {
  const qsizetype count = search_.Count();
  lblMatches->setText(txtFind->text().isEmpty() ? QString()
                      : search_.Running()       ? QStringLiteral("%1 found, searching...").arg(count)
                      : count == 0              ? QStringLiteral("no match")
                                                : QStringLiteral("%1 found").arg(count));
}

}  // namespace chatview
