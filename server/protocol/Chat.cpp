#include "core/Texts.h"
#include "server/Server.h"
#include "server/net/Connection.h"
#include "server/protocol/Handlers.h"
#include "server/protocol/StaffCommands.h"

namespace lobbyd {
namespace {

using namespace Qt::StringLiterals;

bool blank(QStringView text) { return Texts::TrimSpaces(text).isEmpty(); }

void toEveryone(Server& server, const Session& from, Out::Chat kind, const QString& line, Out::Colour colour) {
  server.toEveryone(Out::ChatLine(kind, line, colour), &from);
}

// The session's level decides, so a staff line needs no store: during an
// outage it reaches the players here like any other line.
bool staff(Server& server, Session& session) {
  if (HasLevel(session, kMonitorLevel)) return true;
  server.notice(session, u"Only staff members can send that."_s, Out::Colour::Error);
  return false;
}

void global(Server& server, Session& session, const QString& text) {
  if (blank(text) || !staff(server, session)) return;
  server.log().write(u"globalmsg by %1"_s.arg(session.name));
  toEveryone(server, session, Out::Chat::Global, u"[Global] %1: %2"_s.arg(session.name, text), Out::Colour::Global);
}

void admin(Server& server, Session& session, const QString& text) {
  if (blank(text) || !staff(server, session)) return;
  server.log().write(u"adminmsg by %1"_s.arg(session.name));
  server.toStaff(Out::ChatLine(Out::Chat::Admin, u"[Admin] %1: %2"_s.arg(session.name, text), Out::Colour::Admin),
                 &session);
}

}  // namespace

// A staff member whose client did not know their level sends global (")
// and admin (=) lines as plain chat; they still mean what they say.
void Say(Server& server, Session& session, const QStringList& f) {
  const QString text = f.value(1);
  if (blank(text)) return;
  if ((text.startsWith(u'"') || text.startsWith(u'=')) && HasLevel(session, kMonitorLevel))
    return (text[0] == u'"' ? global : admin)(server, session, text.mid(1));
  toEveryone(server, session, Out::Chat::Say, u"%1: %2"_s.arg(session.name, text), Out::Colour::Say);
}

void Broadcast(Server& server, Session& session, const QStringList& f) {
  if (blank(f.value(1))) return;
  toEveryone(server, session, Out::Chat::Broadcast, u"%1 broadcasts: %2"_s.arg(session.name, f.value(1)),
             Out::Colour::Broadcast);
}

void Emote(Server& server, Session& session, const QStringList& f) {
  if (blank(f.value(1))) return;
  toEveryone(server, session, Out::Chat::Say, u"* %1 %2"_s.arg(session.name, f.value(1)), Out::Colour::Emote);
}

// playermsg: player name, message. The sender gets a copy.
void PrivateMessage(Server& server, Session& session, const QStringList& f) {
  const QString target = Texts::Trimmed(f.value(1));
  const QString text = f.value(2);
  if (blank(text)) return;
  const std::optional<OnlinePlayer> to = server.cluster().player(target);
  const Server::Sent sent =
      to ? server.toPlayer(
               to->name,
               Out::ChatLine(Out::Chat::Private, u"%1 whispers: %2"_s.arg(session.name, text), Out::Colour::Private),
               &session)
         : Server::Sent::NotOnline;
  if (sent == Server::Sent::NotOnline)
    return server.notice(session, u"%1 is not online."_s.arg(target), Out::Colour::Error);
  if (sent == Server::Sent::Undelivered) return;  // the sender has been told
  session.connection->send(
      Out::ChatLine(Out::Chat::Private, u"You whisper to %1: %2"_s.arg(to->name, text), Out::Colour::Private));
}

void GlobalMessage(Server& server, Session& session, const QStringList& f) { global(server, session, f.value(1)); }

void AdminMessage(Server& server, Session& session, const QStringList& f) { admin(server, session, f.value(1)); }

}  // namespace lobbyd
