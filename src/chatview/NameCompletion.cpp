/*
 * Completes the word before the caret, and remembers the result so that a call with that same text
 * and caret moves on to the next name.
 */
#include "chatview/NameCompletion.h"

namespace chatview {

namespace {

qsizetype wordStart(const QString& text, int caret) {
  qsizetype start = caret;
  while (start > 0 && !text[start - 1].isSpace()) --start;
  return start;
}

}  // namespace

std::optional<NameCompletion::Edit> NameCompletion::Complete(const QString& text, int caret, const QStringList& names) {
  const bool again = cycle_ && cycle_->shown == Edit{text, caret};
  if (!again) {
    const qsizetype start = wordStart(text, caret);
    const QString typed = text.mid(start, caret - start);
    QStringList matches;
    for (const QString& name : names)
      if (!name.isEmpty() && name.startsWith(typed, Qt::CaseInsensitive)) matches.append(name);
    // An empty word would fit every name, so it completes nothing.
    if (typed.isEmpty() || matches.isEmpty()) {
      cycle_.reset();
      return std::nullopt;
    }
    // The names are gathered once per cycle; index -1 lets the step below land on 0.
    cycle_ = Cycle{{}, start, matches, -1};
  }
  Cycle& cycle = *cycle_;
  cycle.index = (cycle.index + 1) % cycle.matches.size();
  const QString& name = cycle.matches[cycle.index];
  // What follows the word being completed stays as it was.
  const qsizetype wordEnd =
      again ? cycle.wordStart + cycle.matches[(cycle.index + cycle.matches.size() - 1) % cycle.matches.size()].size()
            : caret;
  // On a repeat the previous name is cut out whole: "al" becomes "Alice", then "Alan", not
  // "AliceAlan".
  const QString completed = text.left(cycle.wordStart) + name + text.mid(wordEnd);
  cycle.shown = {completed, int(cycle.wordStart + name.size())};
  return cycle.shown;
}

}  // namespace chatview
