#include "features/LobbyHistory.h"

#include "core/protocol/HistoryMessages.h"
#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "net/modClientTCP.h"

namespace features {
namespace {

void show(const QString& room, const QString& text, int colour, const QDateTime& at) {
  // Until rooms have logs of their own, only the lobby's lines are shown.
  if (!room.isEmpty()) return;
  lobby::LobbyView& log = lobby::LobbyWindow();
  if (at.isValid()) log.AddEarlierChatLine(text, colour, at.time());
  else log.AddChatLine(text, colour);
}

void ask(const QString& room, std::int64_t afterId) {
  modClientTCP::Send(protocol::client::History{room, afterId});
}

}  // namespace

LobbyHistory::LobbyHistory(lobby::LobbyEvents& events) : lines_({&show, &ask}) {
  connect(&events, &lobby::LobbyEvents::LoginConfirmed, this,
          [this](std::int32_t, lobby::LoginOrigin origin) { lines_.loggedIn(lobby::ByProgram(origin)); });
  connect(&events, &lobby::LobbyEvents::KeptLineSeen, this,
          [this](const QString& room, std::int64_t id) { lines_.seen(room, id); });
  connect(&events, &lobby::LobbyEvents::KeptLineReplayed, this,
          [this](const QString& room, std::int64_t id, const QDateTime& at, const QString& text, int colour) {
            lines_.line(room, id, at, text, colour);
          });
  connect(&events, &lobby::LobbyEvents::KeptLinesEnded, this,
          [this](const QString& room, std::int64_t lastId) { lines_.end(room, lastId); });
}

}  // namespace features
