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

// The lobby's own chat is everyone's; a room's lines are for its members.
// Until a session can be in a room, only the lobby's are answered.
bool mayRead(const Session&, const QString& room) { return room.isEmpty(); }

}  // namespace

void ShowArrivalHistory(Context& context, Session& session, const QString& room) {
  if (!context.facts.history || !session.features.has(protocol::Feature::History) || !mayRead(session, room)) return;
  replay(session, room, context.store.history.last(room.toLower(), context.facts.historyLines), 0);
}

void History(Context& context, Session& session, const protocol::client::History& request) {
  if (!session.features.has(protocol::Feature::History) || !mayRead(session, request.room)) return;
  const qint64 after = std::max<qint64>(0, request.afterId.value_or(0));
  replay(session, request.room, context.store.history.after(request.room.toLower(), after, kMostPerAnswer), after);
}

}  // namespace lobbyd
