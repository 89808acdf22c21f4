#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace chatview {

// Where a match stands: its line (from 0) and where in the line it starts.
struct LineMatch {
  qsizetype line = 0;
  qsizetype column = 0;
  friend auto operator<=>(const LineMatch&, const LineMatch&) = default;
};

// The log as the search reads it, a line at a time, so that it holds no copy
// of the whole text. Lines are read mostly in order.
class SearchLines {
 public:
  using Found = std::function<bool(LineMatch)>;

  virtual ~SearchLines() = default;
  virtual qsizetype LineCount() const = 0;
  virtual QString Line(qsizetype line) const = 0;
  // Gives `found` every place where `wanted` starts, without regard to case,
  // in order from `from` up to line `to` (not included), until it returns
  // false; matches may overlap. This reads Line() by line; a log that can
  // scan its text in place does it faster.
  virtual void EachMatch(const QString& wanted, LineMatch from, qsizetype to, const Found& found) const;
};

// Counts the matches of a text in the lines, without regard to case, a slice
// at a time, so that a long log never holds up the event loop. The first
// match at or after a given place is looked for at once, when the search
// starts, so it can be shown before the count is done. Nothing but the count
// and two matches is kept.
class LineSearch {
 public:
  void Start(const SearchLines& lines, const QString& wanted, LineMatch from);
  void Stop();
  // Reads lines until `more()` says to pause or all are read; true when done.
  bool Continue(const std::function<bool()>& more);

  bool Running() const { return lines_ != nullptr; }
  qsizetype Count() const { return count_; }
  // The first match at or after the place given, else the first of all (the
  // search goes round); none when there is none.
  std::optional<LineMatch> FirstFromPlace() const { return fromPlace_ ? fromPlace_ : first_; }
  const QString& Wanted() const { return wanted_; }

  // The next match after `at` (before it, backwards), going round the ends;
  // reads the lines at once, so it is for a single step.
  static std::optional<LineMatch> Step(const SearchLines& lines, const QString& wanted, LineMatch at, bool backwards);

 private:
  const SearchLines* lines_ = nullptr;
  QString wanted_;
  LineMatch from_;
  qsizetype next_ = 0;
  LineMatch counted_{-1, 0};  // the last match counted: those overlapping it are not
  qsizetype count_ = 0;
  std::optional<LineMatch> first_, fromPlace_;
};

}  // namespace chatview
