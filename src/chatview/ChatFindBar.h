#pragma once

#include "chatview/ChatLines.h"

#include <QList>
#include <QRect>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace chatview {

class ChatLogView;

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

  ChatFindBar(ChatLogView& log, QWidget* parent);

  void Open();
  void Close();
  void FindNext();
  void FindPrevious();
  // The log has been given its full place anew; take the bar's height from it again.
  void Relayout();

  // Matches of the text searched for, and the one the log shows selected.
  int MatchCount() const { return matches_; }
  TextSpan Current() const;

  QLineEdit* txtFind;
  QToolButton* cmdPrevious;
  QToolButton* cmdNext;
  QLabel* lblMatches;
  QToolButton* cmdCloseFind;

 private:
  void Search();
  void Step(bool backwards);
  void Show(TextSpan match, const QList<TextSpan>& marks);
  void Dock();

  // The marks and the current match are the log's, which keeps them in
  // place while old lines leave.
  ChatLogView& log_;
  int matches_ = 0;
  QRect full_;
};

}  // namespace chatview
