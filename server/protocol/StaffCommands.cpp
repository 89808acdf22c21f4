#include "server/protocol/StaffCommands.h"

#include "core/Numbers.h"
#include "core/Texts.h"
#include "server/Server.h"

namespace lobbyd {
namespace {

using namespace Qt::StringLiterals;

QString argument(const QStringList& args, int i) { return Texts::Trimmed(args.value(i)); }

// The target's account, when it exists, is not the actor and ranks below
// them; otherwise the actor is told why not. A target the store could not
// look up is no answer either way.
std::optional<Account> mayActOn(Server& server, Session& actor, const QString& target, QStringView verb) {
  if (target.isEmpty()) {
    server.notice(actor, u"Name a player to %1."_s.arg(verb), Out::Colour::Error);
    return std::nullopt;
  }
  std::optional<Account> account = server.accounts().find(target);
  if (!account) {
    if (!server.storeUp())
      server.notice(actor, kCannotCheckAccess.toString(), Out::Colour::Error);
    else
      server.notice(actor, u"There is no player named %1."_s.arg(target), Out::Colour::Error);
    return std::nullopt;
  }
  if (target.compare(actor.name, Qt::CaseInsensitive) == 0) {
    server.notice(actor, u"You cannot %1 yourself."_s.arg(verb), Out::Colour::Error);
    return std::nullopt;
  }
  if (account->level >= actor.level) {
    server.notice(actor, u"You cannot %1 %2: their access level is not below yours."_s.arg(verb, target),
                  Out::Colour::Error);
    return std::nullopt;
  }
  return account;
}

void kick(Server& server, Session& actor, const QStringList& args) {
  const QString target = argument(args, 0);
  if (!mayActOn(server, actor, target, u"kick")) return;
  const std::optional<OnlinePlayer> victim = server.cluster().player(target);
  if (!victim) return server.notice(actor, u"%1 is not online."_s.arg(target), Out::Colour::Error);
  const QString name = victim->name;
  server.log().write(u"kick %1 by %2"_s.arg(name, actor.name));
  server.endSessionOf(name, u"You have been kicked from the lobby by %1."_s.arg(actor.name));
  server.notice(actor, u"%1 has been kicked."_s.arg(name));
}

void ban(Server& server, Session& actor, const QStringList& args) {
  const std::optional<Account> target = mayActOn(server, actor, argument(args, 0), u"ban");
  if (!target) return;
  const QString name = target->name;
  if (!server.lobbyData().ban(name, actor.name, QDateTime::currentDateTimeUtc()))
    return server.notice(actor, u"The ban could not be stored."_s, Out::Colour::Error);
  server.log().write(u"ban %1 by %2"_s.arg(name, actor.name));
  server.endSessionOf(name, u"You have been banned from the lobby by %1."_s.arg(actor.name));
  server.notice(actor, u"%1 has been banned."_s.arg(name));
}

void banList(Server& server, Session& actor, const QStringList&) {
  const QList<Ban> bans = server.lobbyData().bans();
  server.log().write(u"banlist by %1"_s.arg(actor.name));
  server.notice(actor, u"Ban list: %1 banned."_s.arg(bans.size()));
  for (const Ban& b : bans) {
    server.notice(
        actor, u"  %1, banned by %2 on %3"_s.arg(b.name, b.bannedBy, b.bannedAt.toString(u"yyyy-MM-dd HH:mm 'UTC'"_s)));
  }
}

void banDestroy(Server& server, Session& actor, const QStringList&) {
  const int removed = server.lobbyData().clearBans();
  if (removed < 0) return server.notice(actor, u"The ban list could not be cleared."_s, Out::Colour::Error);
  server.log().write(u"bandestroy (%1 bans) by %2"_s.arg(removed).arg(actor.name));
  server.notice(actor, u"The ban list has been destroyed: %1 bans lifted."_s.arg(removed));
}

void setMotd(Server& server, Session& actor, const QStringList& args) {
  const QString text = args.value(0);
  if (Texts::TrimSpaces(text).isEmpty()) return server.notice(actor, u"The message of the day cannot be empty."_s);
  if (!server.lobbyData().setMotd(text))
    return server.notice(actor, u"The message of the day could not be stored."_s, Out::Colour::Error);
  server.log().write(u"setmotd by %1"_s.arg(actor.name));
  server.notice(actor, u"The message of the day is now: %1"_s.arg(text));
}

void setAccess(Server& server, Session& actor, const QStringList& args) {
  const QString target = argument(args, 0);
  const std::optional<std::uint8_t> level = Numbers::StrictByte(args.value(1));
  if (!level || *level > kMaxLevel)
    return server.notice(actor, u"An access level is a number from 0 to %1."_s.arg(kMaxLevel), Out::Colour::Error);
  const std::optional<Account> account = mayActOn(server, actor, target, u"change the access of");
  if (!account) return;
  if (*level > actor.level)
    return server.notice(actor, u"You cannot grant a level above your own."_s, Out::Colour::Error);
  const QString name = account->name;
  if (!server.setLevel(name, *level, &actor))
    return server.notice(actor, u"The access level could not be stored."_s, Out::Colour::Error);
  server.log().write(u"setaccess %1 %2 by %3"_s.arg(name).arg(*level).arg(actor.name));
  server.notice(actor, u"%1 now has access level %2."_s.arg(name).arg(*level));
  if (NameKey(name) != NameKey(actor.name)) {
    server.toPlayer(name,
                    Out::ChatLine(Out::Chat::Say, u"%1 set your access level to %2."_s.arg(actor.name).arg(*level),
                                  Out::Colour::Notice));
  }
}

QStringList noArguments(QStringView) { return {}; }
QStringList oneArgument(QStringView rest) { return {rest.toString()}; }
// "/setaccess 3 bob": the level, then the name.
QStringList levelThenName(QStringView rest) {
  const QStringView trimmed = Texts::TrimSpaces(rest);
  const qsizetype space = trimmed.indexOf(u' ');
  if (space < 0) return {QString(), trimmed.toString()};
  return {trimmed.sliced(space + 1).toString(), trimmed.first(space).toString()};
}

constexpr StaffCommand kStaffCommands[] = {
    {protocol::Kind::KickPlayer, u"/kick", 1, u"/kick name", &kick, &oneArgument},
    {protocol::Kind::BanPlayer, u"/ban", 2, u"/ban name", &ban, &oneArgument},
    {protocol::Kind::BanList, u"/banlist", 2, u"/banlist", &banList, &noArguments},
    {protocol::Kind::SetMotd, u"/motd", 2, u"/motd text", &setMotd, &oneArgument},
    {protocol::Kind::SetAccess, u"/setaccess", 4, u"/setaccess level name", &setAccess, &levelThenName},
    {protocol::Kind::BanDestroy, u"/destroybanlist", 4, u"/destroybanlist", &banDestroy, &noArguments},
};

}  // namespace

const StaffCommand* FindStaffByKind(protocol::Kind kind) {
  for (const StaffCommand& c : kStaffCommands) {
    if (c.kind == kind) return &c;
  }
  return nullptr;
}

const StaffCommand* FindStaffByWord(QStringView word) {
  for (const StaffCommand& c : kStaffCommands) {
    if (c.word == word) return &c;
  }
  return nullptr;
}

QStringList StaffUsages(int level) {
  QStringList out;
  for (const StaffCommand& c : kStaffCommands) {
    if (level >= c.minLevel) out.append(c.usage.toString());
  }
  return out;
}

bool HasLevel(const Session& session, int minLevel) { return session.loggedIn() && session.level >= minLevel; }

void RunStaff(Server& server, Session& session, const StaffCommand& command, const QStringList& args) {
  const bool allowed = HasLevel(session, command.minLevel);
  // Every command reads or changes the store: with it down, none can act,
  // and a level changed meanwhile may not have reached this server.
  if (!server.storeUp()) return server.notice(session, kCannotCheckAccess.toString(), Out::Colour::Error);
  if (!allowed) {
    server.clientLog(session, u"denied"_s, u"denied %1 to %2"_s.arg(command.word, session.name));
    return server.notice(session, u"You do not have access to %1."_s.arg(command.word), Out::Colour::Error);
  }
  command.act(server, session, args);
}

}  // namespace lobbyd
