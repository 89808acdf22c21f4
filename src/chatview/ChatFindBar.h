#pragma once

#include <QList>
#include <QRect>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace chatview {

// The find bar under the chat log: searches as the user types, without
// regard to case, marks every match, steps to the next and the previous one,
// and closes on Escape. While open it takes its height from the bottom of
// the log.
class ChatFindBar final : public QWidget {
  Q_OBJECT
 public:
  // Marks beyond this many are not drawn: a one-letter search in a log of a
  // million lines would otherwise stall the window.
  static constexpr int kMostMarks = 10000;

  ChatFindBar(QPlainTextEdit& log, QWidget* parent);

  void Open();
  void Close();
  void FindNext();
  void FindPrevious();
  // The log has been given its full place anew; take the bar's height from it again.
  void Relayout();

  // Matches of the text searched for, and the one the log shows selected.
  int MatchCount() const { return matches_; }
  QTextCursor Current() const { return current_; }

  QLineEdit* txtFind;
  QToolButton* cmdPrevious;
  QToolButton* cmdNext;
  QLabel* lblMatches;
  QToolButton* cmdCloseFind;

 private:
  void Search();
  void Step(bool backwards);
  void Show(const QTextCursor& match);
  void Dock();

  QPlainTextEdit& log_;
  QList<QTextEdit::ExtraSelection> marks_;
  QTextCursor current_;
  int matches_ = 0;
  QRect full_;
};

}  // namespace chatview
