#include "chatview/ChatFindBar.h"

#include "chatview/ChatLogView.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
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

// The log's lines as the search reads them.
class LogLines final : public SearchLines {
 public:
  explicit LogLines(const ChatLines& lines) : lines_(lines) {}
  qsizetype LineCount() const override { return lines_.Count(); }
  QString Line(qsizetype line) const override { return lines_.Text(line); }
  void EachMatch(const QString& wanted, LineMatch from, qsizetype to, const Found& found) const override {
    lines_.EachMatch(wanted, from.line, from.column, to, [&found](qsizetype line, qsizetype column) {
      return found({line, column});
    });
  }

 private:
  const ChatLines& lines_;
};

// The caret where it stands, nothing selected.
void unselect(ChatLogView& log) {
  const qint64 caret = log.textCursor().position();
  log.setTextCursor(ChatCursor(log.Lines(), caret, caret));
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
  connect(txtFind, &QLineEdit::textChanged, this, &ChatFindBar::search);
  connect(txtFind, &QLineEdit::returnPressed, this, &ChatFindBar::FindNext);
  connect(cmdNext, &QToolButton::clicked, this, &ChatFindBar::FindNext);
  connect(cmdPrevious, &QToolButton::clicked, this, &ChatFindBar::FindPrevious);
  connect(cmdCloseFind, &QToolButton::clicked, this, &ChatFindBar::Close);
  // The marks follow the part of the log in view.
  connect(log_.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (isVisible()) markVisible();
  });
  connect(&log_, &ChatLogView::TextChanged, this, [this] {
    if (isVisible()) markVisible();
  });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &ChatFindBar::Close);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return), this, this, &ChatFindBar::FindPrevious);
  previous->setContext(Qt::WidgetWithChildrenShortcut);
}

ChatFindBar::~ChatFindBar() = default;

void ChatFindBar::Open() {
  if (isHidden()) {
    // Set here, not at construction: every log's bar is made with its window,
    // and the button's icon brings in the image decoders.
    txtFind->setClearButtonEnabled(true);
    full_ = log_.geometry();
    lines_ = std::make_unique<LogLines>(log_.Lines());
    show();
    dock();
    search();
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
  log_.SetMarks({}, {});
  unselect(log_);
  current_.reset();
  lines_.reset();
  if (input_) input_->setFocus();
}

void ChatFindBar::Relayout() {
  full_ = log_.geometry();
  if (!isHidden()) dock();
}

void ChatFindBar::dock() {
  const int height = sizeHint().height();
  log_.setGeometry(full_.adjusted(0, 0, 0, -height - 2));
  setGeometry(full_.left(), full_.bottom() + 1 - height, full_.width(), height);
}

void ChatFindBar::FindNext() { step(false); }
void ChatFindBar::FindPrevious() { step(true); }

TextSpan ChatFindBar::Current() const {
  // A log that has become shorter than the match's line number gives null instead of a position
  // past its end.
  if (!current_ || !lines_ || current_->line >= log_.LineCount()) return {};
  return {log_.Lines().Start(current_->line) + current_->column, search_.Wanted().size()};
}

// Starts over from where the current match starts, so that typing on keeps
// the match in place. That match is found, and shown, before the key's
// handler returns; the count's first slice runs at once too.
void ChatFindBar::search() {
  if (!lines_) return;
  search_.Start(*lines_, txtFind->text(), current_.value_or(LineMatch{}));
  showMatch(search_.FirstFromPlace());
  searchOn();
}

void ChatFindBar::searchOn() {
  QElapsedTimer slice;
  slice.start();
  // The slice ends when the callback says its time is used up; the timer then keeps running until
  // a later slice finishes.
  const bool done = search_.Continue([&slice] { return slice.elapsed() < kSliceMs; });
  if (done) {
    slices_.stop();
  } else if (!slices_.isActive()) {
    slices_.start();
  }
  showCount();
}

void ChatFindBar::step(bool backwards) {
  if (!lines_ || txtFind->text().isEmpty() || (!search_.Running() && search_.Count() == 0)) return;
  const LineMatch at = current_.value_or(backwards ? LineMatch{0, 0} : LineMatch{0, -1});
  showMatch(LineSearch::Step(*lines_, txtFind->text(), at, backwards));
}

// The current match stands out from the others and is scrolled into view;
// with none, nothing in the log stays selected.
void ChatFindBar::showMatch(std::optional<LineMatch> match) {
  current_ = match;
  const TextSpan shown = Current();
  if (!shown.isNull()) {
    log_.setTextCursor(ChatCursor(log_.Lines(), shown.start, shown.end()));
    log_.ensureCursorVisible();
  } else {
    unselect(log_);
  }
  markVisible();
  showCount();
}

// Only the lines in view are looked at: marks for a million matches would
// cost more than the search.
void ChatFindBar::markVisible() {
  QList<TextSpan> marks;
  const QString wanted = txtFind->text();
  if (!wanted.isEmpty() && (search_.Count() > 0 || search_.Running())) {
    const ChatLines& lines = log_.Lines();
    const QWidget& view = *log_.viewport();
    const qsizetype last = lines.LineAt(log_.positionAt(QPoint(view.width(), view.height())));
    for (qsizetype line = lines.LineAt(log_.positionAt(QPoint(0, 0))); line <= last; ++line) {
      const QString text = lines.Text(line);
      // Marks on a line do not overlap: "aa" in "aaaa" gives columns 0 and 2.
      for (qsizetype at = text.indexOf(wanted, 0, Qt::CaseInsensitive); at >= 0;
           at = text.indexOf(wanted, at + wanted.size(), Qt::CaseInsensitive))
        marks.append({lines.Start(line) + at, wanted.size()});
    }
  }
  log_.SetMarks(marks, Current());
}

void ChatFindBar::showCount() {
  const qsizetype count = search_.Count();
  // Running is tested before zero, so an unfinished search reads "0 found, searching..." and not
  // "no match".
  lblMatches->setText(txtFind->text().isEmpty() ? QString()
                      : search_.Running()       ? QStringLiteral("%1 found, searching...").arg(count)
                      : count == 0              ? QStringLiteral("no match")
                                                : QStringLiteral("%1 found").arg(count));
}

}  // namespace chatview
