/*
 * Answers the cluster's questions from the sessions and rooms in Lobby, which it only reads.
 * Claims and joins are therefore verdicts: the caller makes the change in its own sessions
 * afterwards. The one thing written here is the chat history.
 */
#include "server/cluster/LocalCluster.h"

namespace lobbyd {
namespace {

OnlinePlayer fromSession(const Session& s) { return {s.name, s.index, s.since, s.away, s.awayReason}; }

}  // namespace

// Reserves nothing: until the caller puts the session online, a second claim would get the same
// index. On refusal the index is left untouched.
Cluster::Claim LocalCluster::claim(const QString& name, int* index) {
  if (lobby_.findOnline(name)) return Claim::AlreadyOnline;
  *index = lobby_.lowestFreeIndex();
  return Claim::Yes;
}

QList<OnlinePlayer> LocalCluster::players() {
  QList<OnlinePlayer> out;
  for (const Session* s : lobby_.online()) out.append(fromSession(*s));
  return out;
}

std::optional<OnlinePlayer> LocalCluster::player(QStringView name) {
  if (const Session* s = lobby_.findOnline(name)) return fromSession(*s);
  return std::nullopt;
}

void LocalCluster::keep(const BusMessage& message, Kept done) {
  QList<KeptLine> lines{message.line};
  // The callback runs before keep() returns, with nothing when the transaction failed.
  if (!db_.transaction([&] { return history_.insert(lines); })) return done(std::nullopt);
  BusMessage kept = message;
  kept.line.id = lines[0].id;
  done(kept);
}

// The sessions here are the lobby: their rooms are everyone's.
std::optional<rooms::Join> LocalCluster::joinRoom(const QString& roomKey, const QString& name,
                                                  std::optional<int> capacity, const rooms::Limits& limits) {
  const Session* s = lobby_.findOnline(name);
  const LocalRooms& r = lobby_.rooms();
  return rooms::JudgeJoin({capacity.has_value(), s && r.isMember(roomKey, s), int(r.members(roomKey).size()),
                           capacity.value_or(0), s ? int(r.roomsOf(s).size()) : 0},
                          limits);
}

// Counts after the caller has removed the player: of three members, one leaves and 2 comes back.
// Called earlier, it would still say 3.
int LocalCluster::leaveRoom(const QString& roomKey, const QString&) {
  return int(lobby_.rooms().members(roomKey).size());
}

QStringList LocalCluster::roomMembers(const QString& roomKey) {
  QStringList names;
  for (const Session* s : lobby_.rooms().members(roomKey)) names.append(s->name);
  return names;
}

}  // namespace lobbyd
