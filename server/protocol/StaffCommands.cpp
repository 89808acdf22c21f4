/*
 * Carries out the lobby's staff commands against the account store and the online players. One
 * table ties a message kind and a typed word to a minimum level, a handler and a parser for typed
 * arguments; the Find functions return pointers into it. RunStaff is the gate: it checks the store
 * and the session's level, then builds the message and calls the handler. Handlers aimed at a
 * player also go through mayActOn, so the right to a command and the right over a target are two
 * separate checks. A change to the store is made before it is logged or announced.
 */
#include "server/protocol/StaffCommands.h"

#include "core/Texts.h"
#include "core/protocol/ClientMessages.h"
#include "server/protocol/Context.h"

namespace lobbyd {
namespace {

using namespace Qt::StringLiterals;

namespace client = protocol::client;

// A command of one layout, as the table calls it.
template <class Layout, void (*Act)(Context&, Session&, const Layout&)>
void decoded(Context& context, Session& actor, const protocol::Message& message) {
  // Act is a template argument, so each instantiation is a plain function whose address fits
  // StaffCommand::act, whatever layout its handler takes.
  Act(context, actor, Layout::decode(message));
}

// The target's account, when it exists, is not the actor and ranks below
// them; otherwise the actor is told why not. A target the store could not
// look up is no answer either way.
std::optional<Account> mayActOn(Context& context, Session& actor, const QString& target, QStringView verb) {
  if (target.isEmpty()) {
    context.notice(actor, u"Name a player to %1."_s.arg(verb), Out::Colour::Error);
    return std::nullopt;
  }
  std::optional<Account> account = context.store.accounts.find(target);
  if (!account) {
    // find gives nothing both for a missing row and for a failed query, so the state of the store
    // decides which of the two the actor is told.
    if (!context.store.up())
      context.notice(actor, kCannotCheckAccess.toString(), Out::Colour::Error);
    else
      context.notice(actor, u"There is no player named %1."_s.arg(target), Out::Colour::Error);
    return std::nullopt;
  }
  // Asked before the rank, because an actor's own level would normally fail the check below and
  // give a misleading answer.
  if (target.compare(actor.name, Qt::CaseInsensitive) == 0) {
    context.notice(actor, u"You cannot %1 yourself."_s.arg(verb), Out::Colour::Error);
    return std::nullopt;
  }
  // Equal ranks are refused too: an actor of level 2 may act on levels 0 and 1, but not on another
  // 2. The target's level comes from the store, the actor's from the session.
  if (account->level >= actor.level) {
    context.notice(actor, u"You cannot %1 %2: their access level is not below yours."_s.arg(verb, target),
                   Out::Colour::Error);
    return std::nullopt;
  }
  return account;
}

void kick(Context& context, Session& actor, const client::KickPlayer& request) {
  const QString& target = request.player;
  if (!mayActOn(context, actor, target, u"kick")) return;
  // mayActOn proves only that the account exists, so being online is a second question. From here
  // on the name is the one the cluster holds, not the spelling the actor typed.
  const std::optional<OnlinePlayer> victim = context.cluster().player(target);
  if (!victim) return context.notice(actor, u"%1 is not online."_s.arg(target), Out::Colour::Error);
  const QString name = victim->name;
  context.log.write(u"kick %1 by %2"_s.arg(name, actor.name));
  context.delivery.endSessionOf(name, KickedAlert(actor.name));
  context.notice(actor, u"%1 has been kicked."_s.arg(name));
}

void ban(Context& context, Session& actor, const client::BanPlayer& request) {
  // The target needs an account but need not be online: a player who is away can be banned as
  // well.
  const std::optional<Account> target = mayActOn(context, actor, request.player, u"ban");
  if (!target) return;
  const QString name = target->name;
  // Stored before the session is ended: a failed write returns here with the player still
  // connected, and nobody is told of a ban that was not kept.
  if (!context.store.lobbyData.ban(name, actor.name, QDateTime::currentDateTimeUtc()))
    return context.notice(actor, u"The ban could not be stored."_s, Out::Colour::Error);
  context.log.write(u"ban %1 by %2"_s.arg(name, actor.name));
  context.delivery.endSessionOf(name, BannedAlert(actor.name));
  context.notice(actor, u"%1 has been banned."_s.arg(name));
}

void banList(Context& context, Session& actor, const client::BanList&) {
  const QList<Ban> bans = context.store.lobbyData.bans();
  context.log.write(u"banlist by %1"_s.arg(actor.name));
  context.notice(actor, u"Ban list: %1 banned."_s.arg(bans.size()));
  for (const Ban& b : bans) {
    context.notice(
        actor, u"  %1, banned by %2 on %3"_s.arg(b.name, b.bannedBy, b.bannedAt.toString(u"yyyy-MM-dd HH:mm 'UTC'"_s)));
  }
}

void banDestroy(Context& context, Session& actor, const client::BanDestroy&) {
  const int removed = context.store.lobbyData.clearBans();
  // A negative count means failure. Zero is a success and is reported as 0 bans lifted.
  if (removed < 0) return context.notice(actor, u"The ban list could not be cleared."_s, Out::Colour::Error);
  context.log.write(u"bandestroy (%1 bans) by %2"_s.arg(removed).arg(actor.name));
  context.notice(actor, u"The ban list has been destroyed: %1 bans lifted."_s.arg(removed));
}

void setMotd(Context& context, Session& actor, const client::SetMotd& request) {
  const QString& text = request.text;
  // Trimmed only for this test: the text goes to the store and into the reply with its outer
  // spaces as sent.
  if (Texts::TrimSpaces(text).isEmpty()) return context.notice(actor, u"The message of the day cannot be empty."_s);
  if (!context.store.lobbyData.setMotd(text))
    return context.notice(actor, u"The message of the day could not be stored."_s, Out::Colour::Error);
  context.log.write(u"setmotd by %1"_s.arg(actor.name));
  context.notice(actor, u"The message of the day is now: %1"_s.arg(text));
}

void setAccess(Context& context, Session& actor, const client::SetAccess& request) {
  const QString& target = request.player;
  const std::optional<std::uint8_t> level = request.level;
  // Absent and too high get the same answer: with kMaxLevel at 4, a 5 stops here before the target
  // is looked up.
  if (!level || *level > kMaxLevel)
    return context.notice(actor, u"An access level is a number from 0 to %1."_s.arg(kMaxLevel), Out::Colour::Error);
  const std::optional<Account> account = mayActOn(context, actor, target, u"change the access of");
  if (!account) return;
  // Granting one's own level is allowed, but cannot be taken back by the same actor: once a level
  // 4 has raised someone to 4, mayActOn refuses any further change to that account.
  if (*level > actor.level)
    return context.notice(actor, u"You cannot grant a level above your own."_s, Out::Colour::Error);
  const QString name = account->name;
  if (!context.setLevel(name, *level, &actor))
    return context.notice(actor, u"The access level could not be stored."_s, Out::Colour::Error);
  context.log.write(u"setaccess %1 %2 by %3"_s.arg(name).arg(*level).arg(actor.name));
  context.notice(actor, u"%1 now has access level %2."_s.arg(name).arg(*level));
  if (NameKey(name) != NameKey(actor.name)) {
    context.delivery.toPlayer(
        name, Out::ChatLine(Out::Chat::Say, u"%1 set your access level to %2."_s.arg(actor.name).arg(*level),
                            Out::Colour::Notice));
  }
}

QStringList noArguments(QStringView) { return {}; }
// The rest is passed on whole, inner spaces included, so a message of the day can have several
// words.
QStringList oneArgument(QStringView rest) { return {rest.toString()}; }
// "/setaccess 3 bob": the level, then the name.
QStringList levelThenName(QStringView rest) {
  const QStringView trimmed = Texts::TrimSpaces(rest);
  // The fields go out name first, the reverse of the typed order: "3 bob" becomes {"bob", "3"}. A
  // lone "3" becomes an empty name and "3", which leaves the complaint about the missing name to
  // mayActOn.
  const qsizetype space = trimmed.indexOf(u' ');
  if (space < 0) return {QString(), trimmed.toString()};
  return {trimmed.sliced(space + 1).toString(), trimmed.first(space).toString()};
}

// The rows live as long as the program, so the pointers handed out by the Find functions stay
// valid. Their order is also the order in which StaffUsages lists them.
constexpr StaffCommand kStaffCommands[] = {
    {protocol::Kind::KickPlayer, u"/kick", 1, u"/kick name", &decoded<client::KickPlayer, &kick>, &oneArgument},
    {protocol::Kind::BanPlayer, u"/ban", 2, u"/ban name", &decoded<client::BanPlayer, &ban>, &oneArgument},
    {protocol::Kind::BanList, u"/banlist", 2, u"/banlist", &decoded<client::BanList, &banList>, &noArguments},
    {protocol::Kind::SetMotd, u"/motd", 2, u"/motd text", &decoded<client::SetMotd, &setMotd>, &oneArgument},
    {protocol::Kind::SetAccess, u"/setaccess", 4, u"/setaccess level name", &decoded<client::SetAccess, &setAccess>,
     &levelThenName},
    {protocol::Kind::BanDestroy, u"/destroybanlist", 4, u"/destroybanlist", &decoded<client::BanDestroy, &banDestroy>,
     &noArguments},
};

}  // namespace

QString KickedAlert(const QString& by, const QString& reason) {
  if (reason.isEmpty()) return u"You have been kicked from the lobby by %1."_s.arg(by);
  // Both texts go into one arg call, which fills them in a single pass, so a "%2" inside the name
  // is not taken for a place marker.
  return u"You have been kicked from the lobby by %1: %2"_s.arg(by, reason);
}

QString BannedAlert(const QString& by) { return u"You have been banned from the lobby by %1."_s.arg(by); }

QString GlobalLine(const QString& by, const QString& text) { return u"[Global] %1: %2"_s.arg(by, text); }

QString WhoLine(const QStringList& names) {
  // The count is filled in first and the names last, so a percent sign in a name is never
  // expanded.
  return u"Players online (%1): %2"_s.arg(names.size()).arg(names.join(u", "_s));
}

const StaffCommand* FindStaffByKind(protocol::Kind kind) {
  for (const StaffCommand& c : kStaffCommands) {
    if (c.kind == kind) return &c;
  }
  return nullptr;
}

// The match is exact: the caller passes the word in lower case and with its slash. Null means that
// it is no staff command.
const StaffCommand* FindStaffByWord(QStringView word) {
  for (const StaffCommand& c : kStaffCommands) {
    if (c.word == word) return &c;
  }
  return nullptr;
}

QStringList StaffUsages(int level) {
  QStringList out;
  for (const StaffCommand& c : kStaffCommands) {
    // Level 2, for example, gets the usages of /kick, /ban, /banlist and /motd, but not those that
    // need 4.
    if (level >= c.minLevel) out.append(c.usage.toString());
  }
  return out;
}

// A session that has not logged in is refused whatever its level field holds, even for a minimum
// of 0.
bool HasLevel(const Session& session, int minLevel) { return session.loggedIn() && session.level >= minLevel; }

void RunStaff(Context& context, Session& session, const StaffCommand& command, const QStringList& args) {
  const bool allowed = HasLevel(session, command.minLevel);
  // Every command reads or changes the store: with it down, none can act,
  // and a level changed meanwhile may not have reached this server.
  if (!context.store.up()) return context.notice(session, kCannotCheckAccess.toString(), Out::Colour::Error);
  if (!allowed) {
    context.clientLog(session, u"denied"_s, u"denied %1 to %2"_s.arg(command.word, session.name));
    return context.notice(session, u"You do not have access to %1."_s.arg(command.word), Out::Colour::Error);
  }
  // The keyword goes in front of the arguments, so that typed and sent commands are decoded alike:
  // "/kick bob" becomes the keyword of KickPlayer followed by "bob".
  command.act(context, session,
              protocol::Message::fromFields(QStringList{protocol::Word(command.kind).toString()} + args));
}

}  // namespace lobbyd
