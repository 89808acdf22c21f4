#pragma once

#include <QString>
#include <QStringList>
#include <QTime>

namespace lobby {

// What the logic does to the lobby's rooms: a tab per room joined, each with
// its own chat log and member list, and the room list's numbers. A room is
// named as roomdata field 1 named it.
class RoomsView {
 public:
  virtual ~RoomsView() = default;

  // The room's tab, made and shown when it has none; its member list
  // replaced either way.
  virtual void OpenRoom(const QString& room, const QString& title, const QStringList& members) = 0;
  virtual void SetRoomMembers(const QString& room, const QStringList& members) = 0;
  // A new last line of the room's log, coloured as a lobby line is.
  virtual void AddRoomLine(const QString& room, const QString& text, int colourIndex) = 0;
  // A line said earlier in the room: it starts with its own time of day,
  // whether or not time stamps are on, and is not counted as unread.
  virtual void AddEarlierRoomLine(const QString& room, const QString& text, int colourIndex, QTime said) = 0;
  // The room's tab goes; the lobby's own shows if the room's was shown.
  virtual void CloseRoom(const QString& room) = 0;
  // The room whose tab is shown; empty while the lobby's own is.
  virtual QString ShownRoom() = 0;
  // The log of the tab shown as plain text, line breaks as CR LF.
  virtual QString ShownLogText() = 0;
  // The room list's entry at `row` (0 the top): how many players are in it.
  virtual void SetListedRoomPlayers(int row, int players) = 0;
  virtual void RemoveListedRoom(int row) = 0;
};

// The installed rooms view; none is installed where no window can be.
RoomsView* RoomTabs();

}  // namespace lobby
