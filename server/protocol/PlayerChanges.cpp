/*
 * Works out how one player list became another and writes the messages that take a client across.
 * PlayerListDifference steps through both lists by index, and ChangeMessages puts the departures
 * before the arrivals. Both lists must be in index order, or players who stayed can come out as
 * gone and new.
 */
#include "server/protocol/PlayerChanges.h"

#include <algorithm>

namespace lobbyd {
namespace {

using Entries = QList<Out::OnlineEntry>;

bool samePlayer(const Out::OnlineEntry& a, const Out::OnlineEntry& b) {
  return a.name == b.name || a.name.compare(b.name, Qt::CaseInsensitive) == 0;
}

bool listedIn(const Out::OnlineEntry& p, Entries::const_iterator from, Entries::const_iterator to) {
  return std::any_of(from, to, [&p](const Out::OnlineEntry& q) { return samePlayer(p, q); });
}

// Needs from to be a real element, since its index is read before the search starts.
Entries::const_iterator endOfIndex(Entries::const_iterator from, Entries::const_iterator end) {
  return std::find_if(from, end, [index = from->index](const Out::OnlineEntry& p) { return p.index != index; });
}

}  // namespace

// One walk through both lists together, so that a newcomer's own list can be
// brought up to date in a big lobby without a set of every name.
PlayerListChange PlayerListDifference(const Entries& before, const Entries& after) {
  PlayerListChange change;
  auto b = before.cbegin(), a = after.cbegin();
  while (b != before.cend() || a != after.cend()) {
    // With Ann 1, Bob 2 before and Bob 2, Cid 3 after, Ann's 1 is below 2, so she left; Bob
    // matches; then before is used up and Cid joined.
    if (a == after.cend() || (b != before.cend() && b->index < a->index)) {
      change.left.append((b++)->name);
    } else if (b == before.cend() || a->index < b->index) {
      change.joined.append(*a++);
    } else {
      // Several entries may share an index, so whole runs are compared and their inner order does
      // not matter.
      const auto bEnd = endOfIndex(b, before.cend()), aEnd = endOfIndex(a, after.cend());
      for (auto p = b; p != bEnd; ++p)
        if (!listedIn(*p, a, aEnd)) change.left.append(p->name);
      for (auto p = a; p != aEnd; ++p)
        if (!listedIn(*p, b, bEnd)) change.joined.append(*p);
      b = bEnd;
      a = aEnd;
    }
  }
  return change;
}

QList<QByteArray> ChangeMessages(const PlayerListChange& change, bool batched) {
  QList<QByteArray> messages;
  // PlayerLeft names only the player, so for someone back under a new index it must come before
  // the new entry.
  for (const QString& name : change.left) messages.append(Out::PlayerLeft(name));
  if (batched && change.joined.size() > 1) {
    messages.append(Out::PlayersJoined(change.joined));
    return messages;
  }
  for (const Out::OnlineEntry& p : change.joined) messages.append(Out::PlayerJoined(p));
  return messages;
}

}  // namespace lobbyd
