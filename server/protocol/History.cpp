#include "core/Texts.h"
#include "server/lobby/RoomRules.h"
#include "server/net/Connection.h"
#include "server/protocol/Context.h"
#include "server/protocol/Handlers.h"

namespace lobbyd {
namespace {

// The most lines one answer to HISTORY holds: the client asks again for
// more after the last.
constexpr int kMostPerAnswer = 200;

void replay(Session& session, const QString& room, const QList<KeptLine>& lines, qint64 lastId) {
  Connection& c = *session.connection;
  for (const KeptLine& line : lines) c.send(Out::HistoryMsg(room, line));
  c.send(Out::HistoryEnd(room, lines.isEmpty() ? lastId : lines.last().id));
}

QString keyOf(const QString& room) { return room.isEmpty() ? QString() : rooms::RoomKey(room); }

// The lobby's own chat is everyone's; a room's lines are for its members.
bool mayRead(Context& context, Session& session, const QString& room) {
  return room.isEmpty() || context.lobby.rooms().members(rooms::RoomKey(room)).contains(&session);
}

}  // namespace

void ShowArrivalHistory(Context& context, Session& session, const QString& room) {
  if (!context.facts.history || !session.features.has(protocol::Feature::History) ||
      !mayRead(context, session, room))
    return;
  replay(session, room, context.store.history.last(keyOf(room), context.facts.historyLines), 0);
}

void History(Context& context, Session& session, const protocol::client::History& request) {
  const QString room = Texts::Trimmed(request.room);
  if (!session.features.has(protocol::Feature::History) || !mayRead(context, session, room)) return;
  const qint64 after = std::max<qint64>(0, request.afterId.value_or(0));
  replay(session, room, context.store.history.after(keyOf(room), after, kMostPerAnswer), after);
}

}  // namespace lobbyd
