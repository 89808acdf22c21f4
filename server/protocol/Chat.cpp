#include "core/Texts.h"
#include "server/net/Connection.h"
#include "server/protocol/Context.h"
#include "server/protocol/Handlers.h"
#include "server/protocol/StaffCommands.h"

#include <QDateTime>

namespace lobbyd {
namespace {

using namespace Qt::StringLiterals;

bool blank(QStringView text) { return Texts::TrimSpaces(text).isEmpty(); }

// Lines everyone sees are the ones the lobby keeps for those who come later.
void toEveryone(Context& context, const Session& from, Out::Chat kind, const QString& line, Out::Colour colour) {
  context.delivery.toEveryoneKept(
      kind, {0, {}, QDateTime::currentMSecsSinceEpoch(), line, int(colour), NameKey(from.name)}, &from);
}

// The session's level decides, so a staff line needs no store: during an
// outage it reaches the players here like any other line.
bool staff(Context& context, Session& session) {
  // The refusal is sent from here, so a caller only has to stop on false.
  if (HasLevel(session, kMonitorLevel)) return true;
  context.notice(session, u"Only staff members can send that."_s, Out::Colour::Error);
  return false;
}

void global(Context& context, Session& session, const QString& text) {
  if (blank(text) || !staff(context, session)) return;
  context.log.write(u"globalmsg by %1"_s.arg(session.name));
  toEveryone(context, session, Out::Chat::Global, GlobalLine(session.name, text), Out::Colour::Global);
}

void admin(Context& context, Session& session, const QString& text) {
  if (blank(text) || !staff(context, session)) return;
  context.log.write(u"adminmsg by %1"_s.arg(session.name));
  context.delivery.toStaff(
      Out::ChatLine(Out::Chat::Admin, u"[Admin] %1: %2"_s.arg(session.name, text), Out::Colour::Admin), &session);
}

}  // namespace

// A staff member whose client did not know their level sends global (")
// and admin (=) lines as plain chat; they still mean what they say.
void Say(Context& context, Session& session, const protocol::client::SayMsg& say) {
  const QString& text = say.text;
  if (blank(text)) return;
  if ((text.startsWith(u'"') || text.startsWith(u'=')) && HasLevel(session, kMonitorLevel))
    return (text[0] == u'"' ? global : admin)(context, session, text.mid(1));
  toEveryone(context, session, Out::Chat::Say, u"%1: %2"_s.arg(session.name, text), Out::Colour::Say);
}

void Broadcast(Context& context, Session& session, const protocol::client::BroadcastMsg& line) {
  if (blank(line.text)) return;
  toEveryone(context, session, Out::Chat::Broadcast, u"%1 broadcasts: %2"_s.arg(session.name, line.text),
             Out::Colour::Broadcast);
}

void Emote(Context& context, Session& session, const protocol::client::EmoteMsg& line) {
  if (blank(line.text)) return;
  toEveryone(context, session, Out::Chat::Say, u"* %1 %2"_s.arg(session.name, line.text), Out::Colour::Emote);
}

// The sender gets a copy.
void PrivateMessage(Context& context, Session& session, const protocol::client::PlayerMsg& line) {
  const QString& target = line.player;
  const QString& text = line.message;
  if (blank(text)) return;
  const std::optional<OnlinePlayer> to = context.cluster().player(target);
  const Delivery::Sent sent =
      to ? context.delivery.toPlayer(
               to->name,
               Out::ChatLine(Out::Chat::Private, u"%1 whispers: %2"_s.arg(session.name, text), Out::Colour::Private),
               &session)
         : Delivery::Sent::NotOnline;
  if (sent == Delivery::Sent::NotOnline)
    return context.notice(session, u"%1 is not online."_s.arg(target), Out::Colour::Error);
  if (sent == Delivery::Sent::Undelivered) return;  // the sender has been told
  session.connection->send(
      Out::ChatLine(Out::Chat::Private, u"You whisper to %1: %2"_s.arg(to->name, text), Out::Colour::Private));
}

void GlobalMessage(Context& context, Session& session, const protocol::client::GlobalMsg& line) {
  global(context, session, line.text);
}

void AdminMessage(Context& context, Session& session, const protocol::client::AdminMsg& line) {
  admin(context, session, line.text);
}

}  // namespace lobbyd
