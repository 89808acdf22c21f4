#include "chatview/LineSearch.h"

namespace chatview {

namespace {
constexpr Qt::CaseSensitivity kAnyCase = Qt::CaseInsensitive;
constexpr qsizetype kLinesBetweenLooks = 256;  // how often a slice asks whether to go on
}  // namespace

void LineSearch::Start(const SearchLines& lines, const QString& wanted, LineMatch from) {
  *this = LineSearch();
  if (wanted.isEmpty()) return;
  lines_ = &lines;
  wanted_ = wanted;
  from_ = from;
}

void LineSearch::Stop() { lines_ = nullptr; }

bool LineSearch::Continue(const std::function<bool()>& more) {
  if (!lines_) return true;
  const qsizetype total = lines_->LineCount();
  while (next_ < total) {
    const qsizetype end = std::min(total, next_ + kLinesBetweenLooks);
    for (; next_ < end; ++next_) {
      const QString line = lines_->Line(next_);
      for (qsizetype at = line.indexOf(wanted_, 0, kAnyCase); at >= 0;
           at = line.indexOf(wanted_, at + wanted_.size(), kAnyCase)) {
        ++count_;
        const LineMatch match{next_, at};
        if (!first_) first_ = match;
        if (!fromPlace_ && match >= from_) fromPlace_ = match;
      }
    }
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
  // Every line once, from the current one round to it again; the current
  // line is looked at twice, for the part on the other side of the match.
  for (qsizetype n = 0; n <= total; ++n) {
    const qsizetype line = backwards ? ((at.line - n) % total + total) % total : (at.line + n) % total;
    const QString text = lines.Line(line);
    if (!backwards) {
      const qsizetype from = n == 0 ? at.column + 1 : 0;
      if (n == total) {  // round to the start of the current line
        const qsizetype found = text.indexOf(wanted, 0, kAnyCase);
        if (found >= 0 && found <= at.column) return LineMatch{line, found};
        break;
      }
      if (from <= text.size()) {
        if (const qsizetype found = text.indexOf(wanted, from, kAnyCase); found >= 0) return LineMatch{line, found};
      }
    } else {
      // lastIndexOf from a column finds matches starting at or before it.
      const qsizetype before = n == 0 ? at.column - 1 : text.size();
      if (n == total) {
        const qsizetype found = text.lastIndexOf(wanted, -1, kAnyCase);
        if (found >= at.column) return LineMatch{line, found};
        break;
      }
      if (before >= 0) {
        if (const qsizetype found = text.lastIndexOf(wanted, before, kAnyCase); found >= 0)
          return LineMatch{line, found};
      }
    }
  }
  return std::nullopt;
}

}  // namespace chatview
