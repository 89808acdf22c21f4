#include "server/protocol/Dispatch.h"

#include "core/Texts.h"
#include "server/Server.h"
#include "server/protocol/Handlers.h"
#include "server/protocol/StaffCommands.h"

#include <utility>

namespace lobbyd {
namespace {

enum class Gate { Anyone, LoggedIn, LoggedInChat };

struct Route {
  QStringView keyword;  // lower case
  Gate gate;
  Handler handler;
};

constexpr Route kRoutes[] = {
    {u"newfaccountied", Gate::Anyone, &CreateAccount},
    {u"delimaccounted", Gate::Anyone, &DeleteAccount},
    {u"saymsg", Gate::LoggedInChat, &Say},
    {u"broadcastmsg", Gate::LoggedInChat, &Broadcast},
    {u"emotemsg", Gate::LoggedInChat, &Emote},
    {u"playermsg", Gate::LoggedInChat, &PrivateMessage},
    {u"globalmsg", Gate::LoggedInChat, &GlobalMessage},
    {u"adminmsg", Gate::LoggedInChat, &AdminMessage},
    {u"checkcommands", Gate::LoggedInChat, &CheckCommands},
    {u"prompt", Gate::LoggedIn, &PromptReply},
    {u"whosonline", Gate::LoggedIn, &WhosOnline},
    {u"onlinelist", Gate::LoggedIn, &OnlineListRequest},
    {u"playerstatspacket", Gate::LoggedIn, &PlayerStats},
    {u"gameslist", Gate::LoggedIn, &GamesList},
    {u"friendsrcool", Gate::LoggedIn, &AddBuddy},
    {u"getstats", Gate::LoggedIn, &GetStats},
    {u"playerinforequest", Gate::LoggedIn, &PlayerInfo},
};

constexpr QStringView kLoginKeyword = u"logination";

const Route* findRoute(QStringView keyword) {
  for (const Route& route : kRoutes) {
    if (route.keyword == keyword) return &route;
  }
  return nullptr;
}

constexpr qint64 kRequestNoticeEveryMs = 1000;

// Every request counts against the connection's budget, before login too;
// one past it is dropped, and the sender hears of that at most once a second.
bool withinBudget(Server& server, Session& session) {
  const qint64 now = server.now();
  if (session.requestLimit.take(now)) return true;
  if (session.requestNoticeMs < 0 || now - session.requestNoticeMs >= kRequestNoticeEveryMs) {
    session.requestNoticeMs = now;
    server.notice(session, QStringLiteral("You are sending requests too fast; some were dropped."), Out::Colour::Error);
  }
  return false;
}

// A chat message past the flood limit is dropped; the sender hears of it
// once per flood.
bool withinFloodLimit(Server& server, Session& session) {
  if (session.chatLimit.take(server.now())) {
    session.floodWarned = false;
    return true;
  }
  if (!std::exchange(session.floodWarned, true))
    server.notice(session, QStringLiteral("You are sending messages too fast; some were dropped."), Out::Colour::Error);
  return false;
}

// What a logged-in player sends is shown to others: a control character in
// it (a line break above all) would let one message pass for several lines
// from other senders. Account requests check their own fields, and keep a
// password as typed.
QStringList withoutControls(QStringList fields) {
  for (QString& field : fields) field = Texts::ControlsAsSpaces(std::move(field));
  return fields;
}

bool passes(Server& server, Session& session, Gate gate) {
  if (gate == Gate::Anyone) return true;
  if (!session.loggedIn()) return false;
  return gate == Gate::LoggedIn || withinFloodLimit(server, session);
}

}  // namespace

void Dispatch(Server& server, Session& session, const QStringList& fields) {
  if (!withinBudget(server, session)) return;
  const QString keyword = fields.value(0).toLower();
  if (keyword.endsWith(kLoginKeyword))
    return Login(server, session, fields, QStringView(fields[0]).chopped(kLoginKeyword.size()));
  if (const Route* route = findRoute(keyword)) {
    if (!passes(server, session, route->gate)) return;
    route->handler(server, session, route->gate == Gate::Anyone ? fields : withoutControls(fields));
    return;
  }
  if (const StaffCommand* command = FindStaffByKeyword(keyword); command && session.loggedIn())
    RunStaff(server, session, *command, withoutControls(fields.mid(1)));
}

}  // namespace lobbyd
