#pragma once

#include "server/cluster/Cluster.h"

#include <QList>
#include <QSet>
#include <QString>

namespace lobbyd {

struct Context;
struct Session;

// What the server does about rooms besides answering requests.

// A player leaving the lobby leaves every room, as if they had asked.
void LeaveEveryRoom(Context& context, Session& session);
// A room closed somewhere: its members here are out of it, and everyone
// here who took rooms hears of it.
void RoomClosedHere(Context& context, const QString& roomKey, const QString& room);
// Each of these rooms' new number of players, to everyone here who took
// rooms.
void SendRoomCounts(Context& context, const QSet<QString>& roomKeys);
// What a newcomer who took rooms needs: every room's number of players.
void SendEveryRoomCount(Context& context, Session& session);
// Players of a server that stopped beating left these rooms.
void RoomSeatsLost(Context& context, const QList<RoomSeat>& seats);
// Temporary rooms nobody is in any more (their members' server went away
// with them) close.
void CloseEmptyTemporaryRooms(Context& context);

}  // namespace lobbyd
