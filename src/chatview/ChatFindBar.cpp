#include "chatview/ChatFindBar.h"

#include "chatview/ChatLogView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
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

}  // namespace

ChatFindBar::ChatFindBar(ChatLogView& log, QWidget* parent)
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
  log_.SetMarks({}, {});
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
  QList<TextSpan> marks;
  matches_ = 0;
  const ChatLines& lines = log_.Lines();
  TextSpan first;
  const qint64 from = Current().isNull() ? 0 : Current().start;
  if (!wanted.isEmpty()) {
    for (TextSpan match = lines.Find(wanted, 0); !match.isNull(); match = lines.Find(wanted, match.end())) {
      ++matches_;
      if (first.isNull() && match.start >= from) first = match;
      if (marks.size() < kMostMarks) marks.append(match);
    }
  }
  if (first.isNull() && matches_ > 0) first = lines.Find(wanted, 0);
  Show(first, marks);
}

void ChatFindBar::Step(bool backwards) {
  const QString wanted = txtFind->text();
  if (wanted.isEmpty() || matches_ == 0) return;
  const ChatLines& lines = log_.Lines();
  const TextSpan current = Current();
  const qint64 at = current.isNull() ? 0 : backwards ? current.start : current.end();
  TextSpan match = lines.Find(wanted, at, backwards);
  if (match.isNull())
    match = lines.Find(wanted, backwards ? lines.Length() : 0, backwards);  // round from the other end
  Show(match, log_.Marks());
}

TextSpan ChatFindBar::Current() const { return log_.CurrentMark(); }

// The current match stands out from the others and is scrolled into view.
void ChatFindBar::Show(TextSpan match, const QList<TextSpan>& marks) {
  if (!match.isNull()) {
    log_.setTextCursor(ChatCursor(log_.Lines(), match.start, match.end()));
    log_.ensureCursorVisible();
  }
  log_.SetMarks(marks, match);
  lblMatches->setText(txtFind->text().isEmpty() ? QString()
                      : matches_ == 0           ? QStringLiteral("no match")
                                                : QStringLiteral("%1 found").arg(matches_));
}

}  // namespace chatview
