#include "lobby/LobbyEvents.h"
#include "net/IncomingHandlers.h"

namespace modClientTCP::incoming {

// A line without a usable id cannot be placed among the others, and the
// history leaves it out; one without a usable time shows none.
void HistoryMsg(const protocol::server::HistoryMsg& kept) {
  const QDateTime at =
      kept.timeMs ? QDateTime::fromMSecsSinceEpoch(*kept.timeMs, Qt::UTC).toLocalTime() : QDateTime();
  emit lobby::Events().KeptLineReplayed(kept.room, kept.id.value_or(0), at, kept.line, kept.colour.value_or(-1));
}

void HistoryEnd(const protocol::server::HistoryEnd& end) {
  emit lobby::Events().KeptLinesEnded(end.room, end.lastId.value_or(0));
}

}  // namespace modClientTCP::incoming
