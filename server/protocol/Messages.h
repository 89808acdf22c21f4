#pragma once

#include "core/protocol/Features.h"
#include "core/protocol/Keywords.h"
#include "core/protocol/ServerMessages.h"
#include "server/store/Accounts.h"
#include "server/store/ChatHistory.h"
#include "server/store/LobbyData.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What the server sends, each message encoded and framed, ready to write.
namespace lobbyd::Out {

// Indices into the client's 16-colour console palette.
enum class Colour {
  Notice = 7,
  Error = 12,
  Say = 15,
  Emote = 13,
  Broadcast = 11,
  Private = 14,
  Global = 10,
  Admin = 12
};

// The window the client opens before showing a plainmsg notice.
enum class Window { None = 0, NewAccount = 1, DeleteAccount = 2, Login = 3 };

// The six chat keywords the client shows alike, as a line in a colour.
using Chat = protocol::ChatKind;

using OnlineEntry = protocol::server::OnlineList::Player;

QByteArray MaxInfo(QStringView serverName, int maxPlayers, int maxRooms, int extra);
QByteArray AlertMsg(QStringView text);
QByteArray PlainMsg(QStringView text, Window window);
// The index, then the account's name as stored, staff level, guild and
// rank, then the features offered (space-separated).
QByteArray LoginOk(int index, const Account& account, const QList<protocol::Feature>& offered);
QByteArray News(QStringView motd);
QByteArray GamesList(const QStringList& names);
QByteArray PlayerStats(const Account& account);
QByteArray PlayerAway(QStringView name, QStringView reason);
QByteArray RoomData(const Room& room, int position, int playersInRoom);
QByteArray ChatLine(Chat kind, QStringView text, Colour colour);
// A line the lobby keeps, in the lobby's chat or the room named `room`
// (as shown); for a session that took the history its id follows as one
// more field.
QByteArray KeptChatLine(Chat kind, QStringView room, const KeptLine& line, bool withId);
// A kept line replayed, for the room as the client names it (empty: the
// lobby's own chat), and the end of the replay with the last id it held.
QByteArray HistoryMsg(QStringView room, const KeptLine& line);
QByteArray HistoryEnd(QStringView room, qint64 lastId);
QByteArray OnlineList(const QList<OnlineEntry>& players);
// For sessions that took the player-delta feature instead of a new list.
QByteArray PlayerJoined(const OnlineEntry& player);
// Several at once, for sessions that took playerbatch too.
QByteArray PlayersJoined(const QList<OnlineEntry>& players);
QByteArray PlayerLeft(QStringView name);
QByteArray Prompt(QStringView question, int id);

// Rooms, for sessions that took them; the room as roomdata field 1 names it.
// Every member, the joiner included.
QByteArray RoomJoined(QStringView room, const QStringList& members);
// Why: empty when asked, "closed" when the room closed.
QByteArray RoomLeft(QStringView room, QStringView why);
QByteArray RoomPlayerJoined(QStringView room, QStringView name);
QByteArray RoomPlayerLeft(QStringView room, QStringView name);
QByteArray RoomMsg(QStringView room, QStringView line, Colour colour);
QByteArray RoomCount(QStringView room, int players);
QByteArray RoomClosed(QStringView room);

using BuddyEntry = protocol::server::BuddyList::Buddy;
QByteArray BuddyList(const QList<BuddyEntry>& buddies);

}  // namespace lobbyd::Out
