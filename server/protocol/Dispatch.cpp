/*
 * Takes each client message from its raw fields to the handler that serves it. The connection's
 * request budget is charged first, then logins are picked out by the end of their keyword, and
 * other keywords are looked up in a table that pairs each kind with a gate and a handler. The gate
 * checks login, the rooms feature and the chat flood limit before the handler runs. Kinds absent
 * from the table are tried as staff commands. Rate limits and their warning state live in the
 * session, so they carry over from message to message.
 */
#include "server/protocol/Dispatch.h"

#include "core/Texts.h"
#include "core/protocol/ClientMessages.h"
#include "core/protocol/Keywords.h"
#include "server/protocol/Context.h"
#include "server/protocol/Handlers.h"
#include "server/protocol/StaffCommands.h"

#include <utility>

namespace lobbyd {
namespace {

// Rooms are for sessions that took them; what is said in one is chat.
enum class Gate { Anyone, LoggedIn, LoggedInChat, Rooms, RoomChat };

using protocol::Kind;

// The gate also settles how the fields are passed on: Anyone gets them as received, the others
// with control characters turned into spaces.
struct Route {
  Kind kind;
  Gate gate;
  Handler handler;
};

// Each handler is wrapped in Decoded, which reads the fields into the layout that handler expects.
// A new message needs a row here with the strictest gate that fits, since Dispatch does no other
// check for it.
constexpr Route kRoutes[] = {
    {Kind::NewAccount, Gate::Anyone, &Decoded<protocol::client::NewAccount, &CreateAccount>},
    {Kind::DeleteAccount, Gate::Anyone, &Decoded<protocol::client::DeleteAccount, &DeleteAccount>},
    {Kind::SayMsg, Gate::LoggedInChat, &Decoded<protocol::client::SayMsg, &Say>},
    {Kind::BroadcastMsg, Gate::LoggedInChat, &Decoded<protocol::client::BroadcastMsg, &Broadcast>},
    {Kind::EmoteMsg, Gate::LoggedInChat, &Decoded<protocol::client::EmoteMsg, &Emote>},
    {Kind::PlayerMsg, Gate::LoggedInChat, &Decoded<protocol::client::PlayerMsg, &PrivateMessage>},
    {Kind::GlobalMsg, Gate::LoggedInChat, &Decoded<protocol::client::GlobalMsg, &GlobalMessage>},
    {Kind::AdminMsg, Gate::LoggedInChat, &Decoded<protocol::client::AdminMsg, &AdminMessage>},
    {Kind::CheckCommands, Gate::LoggedInChat, &Decoded<protocol::client::CheckCommands, &CheckCommands>},
    {Kind::Prompt, Gate::LoggedIn, &Decoded<protocol::client::Prompt, &PromptReply>},
    {Kind::WhosOnline, Gate::LoggedIn, &Decoded<protocol::client::WhosOnline, &WhosOnline>},
    {Kind::OnlineList, Gate::LoggedIn, &Decoded<protocol::client::OnlineList, &OnlineListRequest>},
    {Kind::PlayerStatsPacket, Gate::LoggedIn, &Decoded<protocol::client::PlayerStatsPacket, &PlayerStats>},
    {Kind::GamesList, Gate::LoggedIn, &Decoded<protocol::client::GamesList, &GamesList>},
    {Kind::AddBuddy, Gate::LoggedIn, &Decoded<protocol::client::AddBuddy, &AddBuddy>},
    {Kind::GetStats, Gate::LoggedIn, &Decoded<protocol::client::GetStats, &GetStats>},
    {Kind::PlayerInfoRequest, Gate::LoggedIn, &Decoded<protocol::client::PlayerInfoRequest, &PlayerInfo>},
    {Kind::Features, Gate::LoggedIn, &Decoded<protocol::client::Features, &Features>},
    {Kind::History, Gate::LoggedIn, &Decoded<protocol::client::History, &History>},
    {Kind::JoinRoom, Gate::Rooms, &Decoded<protocol::client::JoinRoom, &JoinRoom>},
    {Kind::LeaveRoom, Gate::Rooms, &Decoded<protocol::client::LeaveRoom, &LeaveRoom>},
    {Kind::RoomSay, Gate::RoomChat, &Decoded<protocol::client::RoomSay, &RoomSay>},
    {Kind::MakeRoom, Gate::Rooms, &Decoded<protocol::client::MakeRoom, &MakeRoom>},
    {Kind::CloseRoom, Gate::Rooms, &Decoded<protocol::client::CloseRoom, &CloseRoom>},
};

// A null result is not an error: it sends Dispatch on to the staff commands.
const Route* findRoute(Kind kind) {
  for (const Route& route : kRoutes) {
    if (route.kind == kind) return &route;
  }
  return nullptr;
}

constexpr qint64 kRequestNoticeEveryMs = 1000;

// Every request counts against the connection's budget, before login too;
// one past it is dropped, and the sender hears of that at most once a second.
bool withinBudget(Context& context, Session& session) {
  const qint64 now = context.now();
  if (session.requestLimit.take(now)) return true;
  // A negative time means no notice has been sent yet. After a notice at 5000 ms, a request
  // dropped at 5400 is silent, and one dropped at 6000 is told again.
  if (session.requestNoticeMs < 0 || now - session.requestNoticeMs >= kRequestNoticeEveryMs) {
    session.requestNoticeMs = now;
    context.notice(session, QStringLiteral("You are sending requests too fast; some were dropped."),
                   Out::Colour::Error);
  }
  return false;
}

// A chat message past the flood limit is dropped; the sender hears of it
// once per flood.
bool withinFloodLimit(Context& context, Session& session) {
  if (session.chatLimit.take(context.now())) {
    // A message that gets through ends the flood, so the next one dropped brings a new warning.
    session.floodWarned = false;
    return true;
  }
  // Sets the flag and tests its old value together: the first dropped message warns, those right
  // after it do not.
  if (!std::exchange(session.floodWarned, true))
    context.notice(session, QStringLiteral("You are sending messages too fast; some were dropped."),
                   Out::Colour::Error);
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

// The order matters: the flood limit comes last, because asking it uses up chat allowance. A
// message refused for want of a login or the rooms feature therefore costs none. Only LoggedInChat
// and RoomChat get that far.
bool passes(Context& context, Session& session, Gate gate) {
  if (gate == Gate::Anyone) return true;
  if (!session.loggedIn()) return false;
  const bool rooms = gate == Gate::Rooms || gate == Gate::RoomChat;
  if (rooms && !session.features.has(protocol::Feature::Rooms)) return false;
  return gate == Gate::LoggedIn || gate == Gate::Rooms || withinFloodLimit(context, session);
}

}  // namespace

void Dispatch(Context& context, Session& session, const QStringList& fields) {
  if (!withinBudget(context, session)) return;
  // An empty message gives an empty keyword here rather than an out-of-range access. The lowered
  // copy serves for matching only; handlers get the fields in their original case.
  const QString keyword = fields.value(0).toLower();
  const QString& login = protocol::LowerWord(Kind::Login);
  // Matches the end of the keyword, not the whole, because the bare user name may stand directly
  // before the login word in the same field. The login check has to precede KindOf, which is given
  // the keyword with that name still attached. Both decoders read the same message, one for the
  // login and one for the name.
  if (keyword.endsWith(login)) {
    const protocol::Message message = protocol::Message::fromFields(fields);
    const QString bareName = protocol::client::BareName::decode(message).name;
    return Login(context, session, protocol::client::Login::decode(message), bareName);
  }
  const Kind kind = protocol::KindOf(keyword);
  if (const Route* route = findRoute(kind)) {
    if (!passes(context, session, route->gate)) return;
    route->handler(context, session, route->gate == Gate::Anyone ? fields : withoutControls(fields));
    return;
  }
  // Staff commands are answered only after login, and get their arguments without the keyword
  // field. The typed form in CheckCommands has to parse its arguments from text; here they arrive
  // already separated.
  if (const StaffCommand* command = FindStaffByKind(kind); command && session.loggedIn())
    RunStaff(context, session, *command, withoutControls(fields.mid(1)));
}

}  // namespace lobbyd
