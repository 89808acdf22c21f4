#include "features/EarlierLines.h"

#include <algorithm>

namespace features {

void EarlierLines::LoggedIn(bool byItself) {
  // The user's own login starts a new log: every room is new again.
  if (!byItself) rooms_.clear();
  Joined(QString(), byItself);
}

void EarlierLines::Joined(const QString& room, bool again) {
  Room& r = rooms_[key(room)];
  if (!again || r.lastId == 0) {
    r = Room{};
    return;
  }
  r.block.clear();
  r.headed = false;
  r.liveFrom = r.liveTo = 0;
  r.next = Next::SetAside;
}

void EarlierLines::Seen(const QString& room, std::int64_t id) {
  Room& r = rooms_[key(room)];
  if (r.next == Next::Show) {
    r.lastId = std::max(r.lastId, id);
    return;
  }
  r.liveFrom = r.liveFrom ? std::min(r.liveFrom, id) : id;
  r.liveTo = std::max(r.liveTo, id);
}

void EarlierLines::Line(const QString& room, std::int64_t id, const QDateTime& at, const QString& text, int colour) {
  rooms_[key(room)].block.append({id, at, text, colour});
}

void EarlierLines::End(const QString& room, std::int64_t lastId) {
  Room& r = rooms_[key(room)];
  switch (r.next) {
    case Next::Show:
      showBlock(room, r, QStringLiteral("Earlier messages:"));
      r.headed = false;
      r.lastId = std::max(r.lastId, lastId);
      return;
    case Next::SetAside:
      r.block.clear();
      r.next = Next::Answer;
      out_.ask(room, r.lastId);
      return;
    case Next::Answer: {
      const bool full = r.block.size() >= kMostPerAnswer;
      if (showBlock(room, r, QStringLiteral("While you were away:")) || !full) return caughtUp(r);
      out_.ask(room, r.lastId);
      return;
    }
  }
}

void EarlierLines::caughtUp(Room& r) {
  r.lastId = std::max(r.lastId, r.liveTo);
  r.liveFrom = r.liveTo = 0;
  r.headed = false;
  r.next = Next::Show;
}

// Only lines newer than any in the log: a line shown live or in an earlier
// block is not shown again.
bool EarlierLines::showBlock(const QString& room, Room& r, const QString& heading) {
  const QList<KeptLine> block = std::exchange(r.block, {});
  for (const KeptLine& l : block) {
    if (r.liveFrom && l.id >= r.liveFrom) return true;
    if (l.id <= r.lastId) continue;
    if (!r.headed) out_.show(room, heading, kMutedColour, {});
    r.headed = true;
    out_.show(room, l.text, kMutedColour, l.at);
    r.lastId = l.id;
  }
  return false;
}

}  // namespace features
