#include "features/LobbyHistory.h"

#include "core/protocol/HistoryMessages.h"
#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "lobby/RoomsView.h"
#include "net/modClientTCP.h"

namespace features {
namespace {

void show(const QString& room, const QString& text, int colour, const QDateTime& at) {
  if (room.isEmpty()) {
    lobby::LobbyView& log = lobby::LobbyWindow();
    if (at.isValid())
      log.AddEarlierChatLine(text, colour, at.time());
    else
      log.AddChatLine(text, colour);
    return;
  }
  // Where no window can be there is no room's log either.
  lobby::RoomsView* tabs = lobby::RoomTabs();
  if (!tabs) return;
  if (at.isValid())
    tabs->AddEarlierRoomLine(room, text, colour, at.time());
  else
    tabs->AddRoomLine(room, text, colour);
}

void ask(const QString& room, std::int64_t afterId) {
  modClientTCP::Send(protocol::client::History{room, afterId});
}

}  // namespace

LobbyHistory::LobbyHistory(lobby::LobbyEvents& events) : lines_({&show, &ask}) {
  connect(&events, &lobby::LobbyEvents::LoginConfirmed, this,
          [this](std::int32_t, lobby::LoginOrigin origin) { lines_.LoggedIn(lobby::ByProgram(origin)); });
  connect(&events, &lobby::LobbyEvents::RoomJoined, this, [this](const QString& room) { lines_.Joined(room, false); });
  connect(&events, &lobby::LobbyEvents::RoomRejoined, this, [this](const QString& room) { lines_.Joined(room, true); });
  connect(&events, &lobby::LobbyEvents::KeptLineSeen, this,
          [this](const QString& room, std::int64_t id) { lines_.Seen(room, id); });
  connect(&events, &lobby::LobbyEvents::KeptLineReplayed, this,
          [this](const QString& room, std::int64_t id, const QDateTime& at, const QString& text, int colour) {
            lines_.Line(room, id, at, text, colour);
          });
  connect(&events, &lobby::LobbyEvents::KeptLinesEnded, this,
          [this](const QString& room, std::int64_t lastId) { lines_.End(room, lastId); });
}

}  // namespace features
