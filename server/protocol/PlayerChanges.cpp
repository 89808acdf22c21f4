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

PlayerListChange PlayerListDifference(const QList<Out::OnlineEntry>& before, const QList<Out::OnlineEntry>& after) {
  const Listed was = keysOf(before);
  const Listed is = keysOf(after);
  PlayerListChange change;
  for (const Out::OnlineEntry& p : before) {
    if (!is.contains({NameKey(p.name), p.index})) change.left.append(p.name);
  }
  for (const Out::OnlineEntry& p : after) {
    if (!was.contains({NameKey(p.name), p.index})) change.joined.append(p);
  }
  return change;
}

QList<QByteArray> ChangeMessages(const PlayerListChange& change, bool batched) {
  QList<QByteArray> messages;
  for (const QString& name : change.left) messages.append(Out::PlayerLeft(name));
  if (batched && change.joined.size() > 1) {
    messages.append(Out::PlayersJoined(change.joined));
    return messages;
  }
  for (const Out::OnlineEntry& p : change.joined) messages.append(Out::PlayerJoined(p));
  return messages;
}

}  // namespace lobbyd
