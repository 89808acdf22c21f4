#include "chatview/ChatFindBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextDocument>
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

  connect(txtFind, &QLineEdit::textChanged, this, &ChatFindBar::Search);
  connect(txtFind, &QLineEdit::returnPressed, this, &ChatFindBar::FindNext);
  connect(cmdNext, &QToolButton::clicked, this, &ChatFindBar::FindNext);
  connect(cmdPrevious, &QToolButton::clicked, this, &ChatFindBar::FindPrevious);
  connect(cmdCloseFind, &QToolButton::clicked, this, &ChatFindBar::Close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &ChatFindBar::Close);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return), this, this, &ChatFindBar::FindPrevious);
  previous->setContext(Qt::WidgetWithChildrenShortcut);
}

void ChatFindBar::Open() {
  if (isHidden()) {
    full_ = log_.geometry();
    show();
    Dock();
    Search();
  }
  txtFind->setFocus();
  txtFind->selectAll();
}

void ChatFindBar::Close() {
  if (isHidden()) return;
  hide();
  log_.setGeometry(full_);
  log_.setExtraSelections({});
  marks_.clear();
  current_ = QTextCursor();
  matches_ = 0;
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

// Marks every match and shows the first one from where the current match
// starts, so that typing on keeps the match in place.
void ChatFindBar::Search() {
  const QString wanted = txtFind->text();
  marks_.clear();
  matches_ = 0;
  QTextCursor first;
  const int from = current_.isNull() ? 0 : current_.selectionStart();
  if (!wanted.isEmpty()) {
    for (QTextCursor match = log_.document()->find(wanted, 0); !match.isNull();
         match = log_.document()->find(wanted, match)) {
      ++matches_;
      if (first.isNull() && match.selectionStart() >= from) first = match;
      if (marks_.size() < kMostMarks) marks_.append(mark(match, kMatchGround));
    }
  }
  if (first.isNull() && matches_ > 0) first = log_.document()->find(wanted, 0);
  Show(first);
}

void ChatFindBar::Step(bool backwards) {
  const QString wanted = txtFind->text();
  if (wanted.isEmpty() || matches_ == 0) return;
  const QTextDocument::FindFlags flags = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  QTextCursor at = current_.isNull() ? QTextCursor(log_.document()) : current_;
  if (backwards) at.setPosition(at.selectionStart());
  QTextCursor match = log_.document()->find(wanted, at, flags);
  if (match.isNull()) {  // round from the other end
    QTextCursor end(log_.document());
    end.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
    match = log_.document()->find(wanted, end, flags);
  }
  Show(match);
}

// The current match stands out from the others and is scrolled into view.
void ChatFindBar::Show(const QTextCursor& match) {
  current_ = match;
  QList<QTextEdit::ExtraSelection> marks = marks_;
  if (!match.isNull()) {
    marks.append(mark(match, kCurrentGround));
    log_.setTextCursor(match);
    log_.ensureCursorVisible();
  }
  log_.setExtraSelections(marks);
  lblMatches->setText(txtFind->text().isEmpty() ? QString()
                      : matches_ == 0           ? QStringLiteral("no match")
                                                : QStringLiteral("%1 found").arg(matches_));
}

}  // namespace chatview
