/*
 * Answers a logged-in player's questions about players, games and the lobby, and turns on the
 * protocol features their client names. Some answers go out as notices for people to read, others
 * as structured messages for the client. Accounts, games and rooms come from the store, while who
 * is online and who is away comes from the cluster, so one reply may combine both. Requests that
 * name a player go through one shared lookup, which sends the error notice itself.
 */
#include "core/Texts.h"
#include "core/protocol/Keywords.h"
#include "server/net/Connection.h"
#include "server/protocol/Context.h"
#include "server/protocol/StaffCommands.h"
#include "server/protocol/Features.h"
#include "server/protocol/Handlers.h"
#include "server/protocol/Rooms.h"

namespace lobbyd {
namespace {

using namespace Qt::StringLiterals;

// The staff ranks as the lobby's menus name them.
QString rank(int level) {
  // The level is the index, so the list needs an entry for each level up to kMaxLevel. Level 2
  // gives "Developer"; a level outside the range, such as -1, is shown as its number.
  constexpr QStringView kRanks[] = {u"Player", u"Moniter", u"Developer", u"Programmer", u"Creator"};
  return level >= 0 && level <= kMaxLevel ? kRanks[level].toString() : QString::number(level);
}

}  // namespace

// An empty result means the session has already had its notice, so callers just return. The
// account carries the stored name, which callers should prefer to the typed one.
std::optional<Account> NamedAccount(Context& context, Session& session, const QString& name) {
  if (name.isEmpty()) {
    context.notice(session, u"Pick a player first."_s, Out::Colour::Error);
    return std::nullopt;
  }
  std::optional<Account> account = context.store.accounts.find(name);
  if (!account) context.notice(session, u"There is no player named %1."_s.arg(name), Out::Colour::Error);
  return account;
}

void WhosOnline(Context& context, Session& session, const protocol::client::WhosOnline&) {
  QStringList names;
  for (const OnlinePlayer& p : context.cluster().players()) names.append(p.away ? u"%1 (away)"_s.arg(p.name) : p.name);
  context.notice(session, WhoLine(names));
}

void OnlineListRequest(Context& context, Session& session, const protocol::client::OnlineList&) {
  QList<Out::OnlineEntry> players;
  for (const OnlinePlayer& p : context.cluster().players()) players.append({p.name, p.index});
  session.connection->send(Out::OnlineList(players));
  // The client has just been sent the whole list, so none is owed any more, and an older snapshot
  // no longer describes what it shows.
  session.wholeListDue = false;
  session.listedSince.reset();
  // While list changes are still waiting to go out, the session remembers the entries it was just
  // sent; otherwise listedSince stays null. The move must come after the send, as it empties
  // players.
  if (context.sessions.onlineListDue())
    session.listedSince = std::make_shared<const QList<Out::OnlineEntry>>(std::move(players));
}

void Features(Context& context, Session& session, const protocol::client::Features& named) {
  // Read before TakeFeatures changes the set: the room counts below go out only when this request
  // is the one that adds Rooms, not when a client names it again.
  const bool hadRooms = session.features.has(protocol::Feature::Rooms);
  TakeFeatures(context.facts, session, named);
  if (session.features.has(protocol::Feature::History)) ShowArrivalHistory(context, session, {});
  // The room list came before the feature was taken: its numbers follow.
  if (!hadRooms && session.features.has(protocol::Feature::Rooms)) SendEveryRoomCount(context, session);
}

void PlayerStats(Context& context, Session& session, const protocol::client::PlayerStatsPacket& request) {
  // Nothing is sent when the lookup fails, beyond the notice NamedAccount gave.
  if (const auto account = NamedAccount(context, session, request.player))
    session.connection->send(Out::PlayerStats(*account));
}

void GamesList(Context& context, Session& session, const protocol::client::GamesList&) {
  session.connection->send(Out::GamesList(context.store.lobbyData.games()));
}

// The player's own figures and the lobby's.
void GetStats(Context& context, Session& session, const protocol::client::GetStats&) {
  // When the store finds no account for the session, a default one fills the line, so the lobby's
  // figures still follow.
  const Account me = context.store.accounts.find(session.name).value_or(Account{});
  context.notice(session, u"Your stats: %1 points, rank %2, registered %3."_s.arg(me.points).arg(
                              rank(me.level), me.registered.toString(Qt::ISODate)));
  context.notice(session, u"%1: %2 players online, %3 accounts, %4 rooms, %5 games."_s.arg(context.facts.serverName)
                              .arg(context.cluster().players().size())
                              .arg(context.store.accounts.count())
                              .arg(context.store.lobbyData.rooms().size())
                              .arg(context.store.lobbyData.games().size()));
}

// No name asks about oneself.
void PlayerInfo(Context& context, Session& session, const protocol::client::PlayerInfoRequest& request) {
  const QString& asked = request.text;
  // Asking about oneself takes the same path as asking about another, with the session's own name
  // put in.
  const auto account = NamedAccount(context, session, asked.isEmpty() ? session.name : asked);
  if (!account) return;
  QString state = u"offline"_s;
  // Offline is the answer unless the cluster knows the player, who is looked up by the stored
  // name.
  if (const std::optional<OnlinePlayer> p = context.cluster().player(account->name)) {
    state = u"online since %1 UTC"_s.arg(p->since.toUTC().toString(u"HH:mm"_s));
    // Away is added to the online state, as in "online since 14:05 UTC, away (lunch)"; a player
    // who is offline never shows it.
    if (p->away) state += u", away (%1)"_s.arg(p->awayReason);
  }
  const QString guild = account->guild.isEmpty() ? u"no guild"_s : u"guild %1"_s.arg(account->guild);
  context.notice(session, u"%1: %2; rank %3; %4; %5 points; registered %6."_s
                              .arg(account->name, state, rank(account->level), guild)
                              .arg(account->points)
                              .arg(account->registered.toString(Qt::ISODate)));
}

}  // namespace lobbyd
