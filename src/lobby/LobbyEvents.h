#pragma once

#include "core/protocol/Keywords.h"
#include "lobby/LoginOrigin.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace lobby {

using ChatKind = protocol::ChatKind;

// What happens in the lobby, announced as it is handled, after the windows
// have shown it. Features that react to the lobby subscribe here instead of
// being wired into the protocol.
class LobbyEvents final : public QObject {
  Q_OBJECT
 signals:
  // colourIndex: as the server sent it, -1 when that was no 16-bit number;
  // 0 to 15 are palette colours, anything else the log's own colour.
  void ChatLineReceived(lobby::ChatKind kind, const QString& text, int colourIndex);
  // A whole new list of players came.
  void PlayerListReplaced(const QStringList& names);
  // Who is new and who is gone since the last time, each in the order they
  // came or went: after joins and leaves (a burst of them told at once), or
  // a whole new list (then just after PlayerListReplaced, with wholeList).
  void PlayersCameAndWent(const QStringList& joined, const QStringList& left, bool wholeList);
  void RoomAdded(const QString& title, int position);
  // The server took a login; `origin` says whether the user made it or the
  // program did by itself.
  void LoginConfirmed(std::int32_t localPlayerIndex, lobby::LoginOrigin origin);
  // The message of the day took the place of everything in the chat log.
  void ChatReplaced();
  // The server sent the player back to the login window: a refused login,
  // or a kick.
  void LoginRefused();
  // The lobby's connection left the connected state without the program
  // closing it itself.
  void ConnectionLost();
  void AwayNotice(const QString& player, const QString& reason);
  // The lines the lobby kept, for a room (empty: the lobby's own chat): a
  // live line's id; one replayed line; the end of a replay.
  void KeptLineSeen(const QString& room, std::int64_t id);
  void KeptLineReplayed(const QString& room, std::int64_t id, const QDateTime& at, const QString& text, int colour);
  void KeptLinesEnded(const QString& room, std::int64_t lastId);
  // The user is in the room now, or no longer (why: empty when asked,
  // "closed", "kicked").
  void RoomJoined(const QString& room);
  // A room the user was in before the program logged in again by itself:
  // its tab and log are the ones it had.
  void RoomRejoined(const QString& room);
  void RoomLeft(const QString& room, const QString& why);
  // A line in a room the user is in, after its tab has shown it.
  void RoomLineReceived(const QString& room, const QString& text, int colourIndex);
};

// The installed events object.
LobbyEvents& Events();

}  // namespace lobby
