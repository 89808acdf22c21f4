#include "core/protocol/RoomMessages.h"
#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "lobby/RoomsView.h"
#include "net/IncomingHandlers.h"
#include "net/modClientTCP.h"

// Rooms the user joins: their tabs, members and lines, and the room list's
// numbers. Every room message is for a client that took rooms; one about a
// room the user is not in changes nothing.
namespace modClientTCP {
namespace {

namespace msg = protocol::client;
using protocol::Feature;

RoomBook& book() { return state().Rooms; }

// Where no window can be there is nothing to show.
template <class Show>
void toTabs(Show show) {
  if (lobby::RoomsView* tabs = lobby::RoomTabs()) show(*tabs);
}

void setMembers(const QString& room, const QStringList& members) {
  toTabs([&](lobby::RoomsView& tabs) { tabs.SetRoomMembers(room, members); });
}

}  // namespace

bool RoomsTaken() { return state().Taken.has(Feature::Rooms); }

void JoinListedRoom(int row) {
  if (!RoomsTaken()) return;
  if (const QString room = book().NameAt(row); !room.isEmpty()) Send(msg::JoinRoom{room});
}

void SendLeaveRoom(const QString& room) { Send(msg::LeaveRoom{room}); }
void SendRoomSay(const QString& room, const QString& text) { Send(msg::RoomSay{room, text}); }
void SendMakeRoom(const QString& room, const QString& title) { Send(msg::MakeRoom{room, title}); }
void SendCloseRoom(const QString& room) { Send(msg::CloseRoom{room}); }

void RejoinRooms() {
  if (!RoomsTaken()) return;
  for (const QString& room : book().Joined()) Send(msg::JoinRoom{room});
}

namespace incoming {

// A room joined again (after a new login) keeps its tab and its log.
void RoomJoined(const protocol::server::RoomJoined& joined) {
  if (joined.room.isEmpty() || !RoomsTaken()) return;
  const bool first = book().Join(joined.room, joined.names);
  const RoomBook::Room& room = *book().Find(joined.room);
  toTabs([&](lobby::RoomsView& tabs) { tabs.OpenRoom(room.name, room.title, room.members); });
  if (first) emit lobby::Events().RoomJoined(room.name);
  else emit lobby::Events().RoomRejoined(room.name);
}

void RoomLeft(const protocol::server::RoomLeft& left) {
  RoomBook::Room* room = book().Find(left.room);
  if (!room) return;
  const QString name = room->name, title = room->title;
  book().Leave(name);
  toTabs([&](lobby::RoomsView& tabs) { tabs.CloseRoom(name); });
  // Not asked for: the user is told why the tab went.
  if (left.reason == u"closed")
    lobby::LobbyWindow().AddChatLine(QStringLiteral("The room %1 was closed.").arg(title), kRoomNoticeColour);
  else if (left.reason == u"kicked")
    lobby::LobbyWindow().AddChatLine(QStringLiteral("You were removed from the room %1.").arg(title),
                                     kRoomNoticeColour);
  emit lobby::Events().RoomLeft(name, left.reason);
}

// A member already listed stays listed once.
void RoomPlayerJoined(const protocol::server::RoomPlayerJoined& joined) {
  RoomBook::Room* room = book().Find(joined.room);
  if (!room || joined.name.isEmpty() || room->members.contains(joined.name, Qt::CaseInsensitive)) return;
  room->members.append(joined.name);
  setMembers(room->name, room->members);
}

void RoomPlayerLeft(const protocol::server::RoomPlayerLeft& left) {
  RoomBook::Room* room = book().Find(left.room);
  if (!room ||
      room->members.removeIf([&](const QString& m) { return m.compare(left.name, Qt::CaseInsensitive) == 0; }) == 0)
    return;
  setMembers(room->name, room->members);
}

// Coloured as a lobby line: no colour when the field is no 16-bit number.
void RoomMsg(const protocol::server::RoomMsg& message) {
  const RoomBook::Room* room = book().Find(message.room);
  if (!room) return;
  const int colour = message.colour.value_or(-1);
  toTabs([&](lobby::RoomsView& tabs) { tabs.AddRoomLine(room->name, message.line, colour); });
  emit lobby::Events().RoomLineReceived(room->name, message.line, colour);
  if (message.historyId) emit lobby::Events().KeptLineSeen(room->name, *message.historyId);
}

void RoomCount(const protocol::server::RoomCount& count) {
  const std::optional<int> row = book().RowOf(count.room);
  if (!row || !count.count || *count.count < 0) return;
  toTabs([&](lobby::RoomsView& tabs) { tabs.SetListedRoomPlayers(*row, *count.count); });
}

// The room leaves the list; a member's tab goes with the roomleft before it.
void RoomClosed(const protocol::server::RoomClosed& closed) {
  const std::optional<int> row = book().RowOf(closed.room);
  if (!row) return;
  book().Unlist(*row);
  toTabs([&](lobby::RoomsView& tabs) { tabs.RemoveListedRoom(*row); });
}

}  // namespace incoming
}  // namespace modClientTCP
