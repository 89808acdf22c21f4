/*
 * Turns two player lists into messages by comparing sets of folded name and index; a name whose
 * case alone changed sends nothing.
 */
#include "server/protocol/PlayerChanges.h"

#include "server/store/Database.h"

#include <QSet>

namespace lobbyd {
namespace {

using Listed = QSet<std::pair<QString, int>>;

Listed keysOf(const QList<Out::OnlineEntry>& players) {
  Listed keys;
  keys.reserve(players.size());
  for (const Out::OnlineEntry& p : players) keys.insert({NameKey(p.name), p.index});
  return keys;
}

}  // namespace

QList<QByteArray> PlayerListChanges(const QList<Out::OnlineEntry>& before, const QList<Out::OnlineEntry>& after) {
  const Listed was = keysOf(before);
  const Listed is = keysOf(after);
  QList<QByteArray> changes;
  // A playerleft carries only a name, so for a player moving from index 3 to 5 it must come before
  // the playerjoined for the same name.
  for (const Out::OnlineEntry& p : before) {
    if (!is.contains({NameKey(p.name), p.index})) changes.append(Out::PlayerLeft(p.name));
  }
  for (const Out::OnlineEntry& p : after) {
    if (!was.contains({NameKey(p.name), p.index})) changes.append(Out::PlayerJoined(p));
  }
  return changes;
}

}  // namespace lobbyd
