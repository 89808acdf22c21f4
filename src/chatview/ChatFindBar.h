#pragma once

#include "chatview/ChatLines.h"
#include "chatview/LineSearch.h"

#include <QRect>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace chatview {

class ChatLogView;

// The find bar under the chat log: searches as the user types, without
// regard to case, marks the matches in view, steps to the next and the
// previous one, and closes on Escape, giving the focus back to the input
// box. While open it takes its height from the bottom of the log. The match
// to show is found at once; the count runs in slices of the event loop,
// growing as it goes, so a key never waits for it.
class ChatFindBar final : public QWidget {
  Q_OBJECT
 public:
  // How long one slice of the search may hold the event loop.
  static constexpr int kSliceMs = 8;

  ChatFindBar(ChatLogView& log, QWidget* parent);
  ~ChatFindBar() override;

  void Open();
  void Close();
  void FindNext();
  void FindPrevious();
  // The log has been given its full place anew; take the bar's height from it again.
  void Relayout();
  // Where the focus goes when the bar closes.
  void ReturnFocusTo(QWidget* input) { input_ = input; }

  // Matches of the text searched for, so far while Searching().
  qsizetype MatchCount() const { return search_.Count(); }
  bool Searching() const { return search_.Running(); }
  // The match the log shows selected; null for none.
  TextSpan Current() const;

  QLineEdit* txtFind;
  QToolButton* cmdPrevious;
  QToolButton* cmdNext;
  QLabel* lblMatches;
  QToolButton* cmdCloseFind;

 private:
  void search();
  void searchOn();
  void step(bool backwards);
  void showMatch(std::optional<LineMatch> match);
  void markVisible();
  void showCount();
  void dock();

  ChatLogView& log_;
  std::unique_ptr<SearchLines> lines_;
  LineSearch search_;
  QTimer slices_;
  std::optional<LineMatch> current_;
  QWidget* input_ = nullptr;
  QRect full_;
};

}  // namespace chatview
