#include "chatview/LineSearch.h"

#include <algorithm>

namespace chatview {

namespace {
constexpr Qt::CaseSensitivity kAnyCase = Qt::CaseInsensitive;
constexpr qsizetype kLinesBetweenLooks = 256;  // how often a slice asks whether to go on
constexpr qsizetype kStretchBack = 4096;       // lines looked at a time by a step backwards

std::optional<LineMatch> firstIn(const SearchLines& lines, const QString& wanted, LineMatch from, qsizetype to) {
  std::optional<LineMatch> first;
  lines.EachMatch(wanted, from, to, [&first](LineMatch match) {
    first = match;
    return false;
  });
  return first;
}

// The last match before `before`, from line `down` on.
std::optional<LineMatch> lastBefore(const SearchLines& lines, const QString& wanted, LineMatch before,
                                    qsizetype down = 0) {
  std::optional<LineMatch> last;
  for (qsizetype end = std::min(lines.LineCount(), before.line + 1); end > down && !last; end -= kStretchBack) {
    lines.EachMatch(wanted, {std::max(down, end - kStretchBack), 0}, end, [&](LineMatch match) {
      if (match >= before) return false;
      last = match;
      return true;
    });
  }
  return last;
}

}  // namespace

void SearchLines::EachMatch(const QString& wanted, LineMatch from, qsizetype to, const Found& found) const {
  to = std::min(to, LineCount());
  for (qsizetype line = std::max<qsizetype>(0, from.line); line < to; ++line) {
    const QString text = Line(line);
    const qsizetype column = line == from.line ? std::max<qsizetype>(0, from.column) : 0;
    for (qsizetype at = text.indexOf(wanted, column, kAnyCase); at >= 0; at = text.indexOf(wanted, at + 1, kAnyCase))
      if (!found({line, at})) return;
  }
}

void LineSearch::Start(const SearchLines& lines, const QString& wanted, LineMatch from) {
  *this = LineSearch();
  if (wanted.isEmpty()) return;
  lines_ = &lines;
  wanted_ = wanted;
  from_ = from;
  fromPlace_ = firstIn(lines, wanted, from, lines.LineCount());
  if (fromPlace_) return;
  first_ = firstIn(lines, wanted, {0, 0}, from.line + 1);
  // Nothing after the place and nothing before it: the count is done.
  if (!first_) lines_ = nullptr;
}

void LineSearch::Stop() { lines_ = nullptr; }

bool LineSearch::Continue(const std::function<bool()>& more) {
  if (!lines_) return true;
  const qsizetype total = lines_->LineCount();
  const qsizetype length = wanted_.size();
  while (next_ < total) {
    const qsizetype end = std::min(total, next_ + kLinesBetweenLooks);
    // Counted as a search from the end of the match before would find them.
    lines_->EachMatch(wanted_, {next_, 0}, end, [this, length](LineMatch match) {
      if (match.line == counted_.line && match.column < counted_.column + length) return true;
      counted_ = match;
      ++count_;
      if (!first_) first_ = match;
      return true;
    });
    next_ = end;
    if (next_ < total && !more()) return false;
  }
  lines_ = nullptr;
  return true;
}

std::optional<LineMatch> LineSearch::Step(const SearchLines& lines, const QString& wanted, LineMatch at,
                                          bool backwards) {
  const qsizetype total = lines.LineCount();
  if (wanted.isEmpty() || total == 0) return std::nullopt;
  at.line = std::clamp<qsizetype>(at.line, 0, total - 1);
  if (!backwards) {
    // The next after it, else round from the top to it again.
    if (auto next = firstIn(lines, wanted, {at.line, at.column + 1}, total)) return next;
    auto first = firstIn(lines, wanted, {0, 0}, at.line + 1);
    return first && *first <= at ? first : std::nullopt;
  }
  // The last before it, else round from the bottom to it again.
  if (auto previous = lastBefore(lines, wanted, at)) return previous;
  auto last = lastBefore(lines, wanted, {total, 0}, at.line);
  return last && *last >= at ? last : std::nullopt;
}

}  // namespace chatview
