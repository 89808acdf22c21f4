/*
 * Runs the slash commands a player types and takes the answers to questions the server asked. A
 * typed line is split into a command word and the rest; the word is looked up in the table of
 * player commands first and among the staff commands after that. Several commands just build the
 * matching request and hand it to its usual handler. Logging out takes two steps: the command
 * stores a pending question in the session, and the prompt reply finds it again by its id.
 */
#include "core/Numbers.h"
#include "core/Texts.h"
#include "server/net/Connection.h"
#include "server/protocol/Context.h"
#include "server/protocol/Handlers.h"
#include "server/protocol/StaffCommands.h"

namespace lobbyd {
namespace {

using namespace Qt::StringLiterals;

constexpr int kYes = 6;

// Sets the state in the session, in the cluster's player record and on the clients, in that order.
// Repeating the command while away replaces the reason and announces it again.
void away(Context& context, Session& session, QStringView rest) {
  session.away = true;
  session.awayReason = Texts::Trimmed(rest);
  context.cluster().setAway(session.name, true, session.awayReason);
  context.delivery.toEveryone(Out::PlayerAway(session.name, session.awayReason));
}

void back(Context& context, Session& session, QStringView) {
  // Reads and clears the flag in one step, so a player who was not away gets a notice and nothing
  // is announced to the others.
  if (!std::exchange(session.away, false)) return context.notice(session, u"You are not away."_s);
  session.awayReason.clear();
  context.cluster().setAway(session.name, false, {});
  context.delivery.toEveryone(Out::ChatLine(Out::Chat::Say, u"%1 is back."_s.arg(session.name), Out::Colour::Notice));
}

// Asks first; the answer comes back as a prompt message carrying the id.
void logOut(Context&, Session& session, QStringView) {
  // The question is stored under a fresh id before it is sent, and the same id goes to the client.
  // PromptReply acts only on ids found in this map.
  session.prompts.insert(++session.lastPromptId, PromptAction::LogOut);
  session.connection->send(Out::Prompt(u"Do you really want to log out?"_s, session.lastPromptId));
}

// Declared ahead because the table below needs its address, while its body walks that table.
void help(Context& context, Session& session, QStringView);

// Typed forms of requests the client usually sends as their own messages.
void who(Context& context, Session& session, QStringView) { WhosOnline(context, session, {}); }
void info(Context& context, Session& session, QStringView rest) {
  PlayerInfo(context, session, {Texts::Trimmed(rest)});
}
void stats(Context& context, Session& session, QStringView) { GetStats(context, session, {}); }
void unbuddy(Context& context, Session& session, QStringView rest) { RemoveBuddy(context, session, rest.toString()); }

struct Command {
  QStringView word;
  QStringView usage;
  void (*run)(Context&, Session&, QStringView rest);
};

// Words must be in lower case, as CheckCommands lowers the typed word before comparing. An empty
// usage keeps a row working but out of the help text, as with /whois.
constexpr Command kCommands[] = {
    {u"/away", u"/away reason", &away},
    {u"/back", u"/back", &back},
    {u"/logout", u"/logout", &logOut},
    {u"/who", u"/who", &who},
    {u"/whois", {}, &who},
    {u"/info", u"/info name", &info},
    {u"/stats", u"/stats", &stats},
    {u"/unbuddy", u"/unbuddy name", &unbuddy},
    {u"/help", u"/help", &help},
};

void help(Context& context, Session& session, QStringView) {
  QStringList usages;
  for (const Command& c : kCommands) {
    if (!c.usage.isEmpty()) usages.append(c.usage.toString());
  }
  // The staff part depends on the session's level, so two players can see different lists.
  usages += StaffUsages(session.level);
  context.notice(session, u"Commands: %1"_s.arg(usages.join(u", ")));
}

}  // namespace

// The first word of the line names the command.
void CheckCommands(Context& context, Session& session, const protocol::client::CheckCommands& typed) {
  const QStringView line = Texts::TrimSpaces(typed.line);
  const qsizetype space = line.indexOf(u' ');
  const QString word = line.first(space < 0 ? line.size() : space).toString().toLower();
  // Only the first space is dropped. "/Info  Anna" with two spaces gives the word "/info" and the
  // rest " Anna", which is why info trims it again. A view into typed.line is passed on, so a
  // handler that keeps the text must copy it.
  const QStringView rest = space < 0 ? QStringView() : line.sliced(space + 1);
  for (const Command& c : kCommands) {
    if (c.word == word) return c.run(context, session, rest);
  }
  if (const StaffCommand* staff = FindStaffByWord(word)) return RunStaff(context, session, *staff, staff->parse(rest));
  context.notice(session, u"Unknown command %1. Type /help for the list."_s.arg(word), Out::Colour::Error);
}

// The number the reply carries is the id of the question.
void PromptReply(Context& context, Session& session, const protocol::client::Prompt& reply) {
  const std::optional<std::int32_t> id = Numbers::RoundToLong(reply.number);
  // An unreadable number or an id with no open question is ignored without a notice. Taking the
  // entry out below means a second reply to the same question does nothing.
  if (!id || !session.prompts.contains(*id)) return;
  const PromptAction action = session.prompts.take(*id);
  const bool yes = reply.answer == kYes;
  switch (action) {
    case PromptAction::LogOut:
      if (!yes) return context.notice(session, u"You stay logged in."_s);
      return context.sessions.endSession(session, u"You have logged out. See you soon!"_s);
  }
}

}  // namespace lobbyd
