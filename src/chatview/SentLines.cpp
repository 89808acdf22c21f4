/*
 * Keeps sent lines in a list and walks it by index, holding the unsent text until the walk comes
 * back past the newest.
 */
#include "chatview/SentLines.h"

namespace chatview {

void SentLines::Add(const QString& line) {
  if (line.isEmpty()) return;
  lines_.append(line);
  if (lines_.size() > kKept) lines_.removeFirst();
  at_ = -1;
}

std::optional<QString> SentLines::Older(const QString& typed) {
  if (lines_.isEmpty() || at_ == 0) return std::nullopt;
  if (at_ < 0) {
    draft_ = typed;
    // One past the newest, so the decrement below lands on it: 3 lines give index 2.
    at_ = lines_.size();
  }
  return lines_[--at_];
}

std::optional<QString> SentLines::Newer() {
  if (at_ < 0) return std::nullopt;
  if (++at_ < lines_.size()) return lines_[at_];
  at_ = -1;
  return draft_;
}

}  // namespace chatview
