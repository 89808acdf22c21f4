#include "core/Texts.h"
#include "core/protocol/Keywords.h"
#include "server/Server.h"
#include "server/net/Connection.h"
#include "server/protocol/Handlers.h"

namespace lobbyd {
namespace {

using namespace Qt::StringLiterals;

// The staff ranks as the lobby's menus name them.
QString rank(int level) {
  constexpr QStringView kRanks[] = {u"Player", u"Moniter", u"Developer", u"Programmer", u"Creator"};
  return level >= 0 && level <= kMaxLevel ? kRanks[level].toString() : QString::number(level);
}

}  // namespace

std::optional<Account> NamedAccount(Server& server, Session& session, const QString& name) {
  if (name.isEmpty()) {
    server.notice(session, u"Pick a player first."_s, Out::Colour::Error);
    return std::nullopt;
  }
  std::optional<Account> account = server.accounts().find(name);
  if (!account) server.notice(session, u"There is no player named %1."_s.arg(name), Out::Colour::Error);
  return account;
}

void WhosOnline(Server& server, Session& session, const QStringList&) {
  QStringList names;
  for (const OnlinePlayer& p : server.cluster().players()) names.append(p.away ? u"%1 (away)"_s.arg(p.name) : p.name);
  server.notice(session, u"Players online (%1): %2"_s.arg(names.size()).arg(names.join(u", ")));
}

void OnlineListRequest(Server& server, Session& session, const QStringList&) {
  // Changes still due go out first: they must not follow this list.
  server.sendOnlineListIfDue();
  QList<Out::OnlineEntry> players;
  for (const OnlinePlayer& p : server.cluster().players()) players.append({p.name, p.index});
  session.connection->send(Out::OnlineList(players));
  session.wholeListDue = false;
}

// The features the client takes, one per field, from those loginok offered.
void Features(Server&, Session& session, const QStringList& f) {
  for (const QString& feature : f.mid(1)) {
    if (feature.compare(protocol::kPlayerDeltaFeature, Qt::CaseInsensitive) == 0) session.playerDelta = true;
  }
}

void PlayerStats(Server& server, Session& session, const QStringList& f) {
  if (const auto account = NamedAccount(server, session, Texts::Trimmed(f.value(1))))
    session.connection->send(Out::PlayerStats(*account));
}

void GamesList(Server& server, Session& session, const QStringList&) {
  session.connection->send(Out::GamesList(server.lobbyData().games()));
}

// The player's own figures and the lobby's.
void GetStats(Server& server, Session& session, const QStringList&) {
  const Account me = server.accounts().find(session.name).value_or(Account{});
  server.notice(session, u"Your stats: %1 points, rank %2, registered %3."_s.arg(me.points).arg(
                             rank(me.level), me.registered.toString(Qt::ISODate)));
  server.notice(session, u"%1: %2 players online, %3 accounts, %4 rooms, %5 games."_s.arg(server.config().serverName)
                             .arg(server.cluster().players().size())
                             .arg(server.accounts().count())
                             .arg(server.lobbyData().rooms().size())
                             .arg(server.lobbyData().games().size()));
}

// playerinforequest: the text after "/info", usually a space and a name;
// none asks about oneself.
void PlayerInfo(Server& server, Session& session, const QStringList& f) {
  const QString asked = Texts::Trimmed(f.value(1));
  const auto account = NamedAccount(server, session, asked.isEmpty() ? session.name : asked);
  if (!account) return;
  QString state = u"offline"_s;
  if (const std::optional<OnlinePlayer> p = server.cluster().player(account->name)) {
    state = u"online since %1 UTC"_s.arg(p->since.toUTC().toString(u"HH:mm"_s));
    if (p->away) state += u", away (%1)"_s.arg(p->awayReason);
  }
  const QString guild = account->guild.isEmpty() ? u"no guild"_s : u"guild %1"_s.arg(account->guild);
  server.notice(session, u"%1: %2; rank %3; %4; %5 points; registered %6."_s
                             .arg(account->name, state, rank(account->level), guild)
                             .arg(account->points)
                             .arg(account->registered.toString(Qt::ISODate)));
}

}  // namespace lobbyd
