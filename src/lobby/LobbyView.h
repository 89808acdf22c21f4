#pragma once

#include "lobby/ChatColours.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

class QObject;

namespace lobby {

// One change of the player list: a player in at `position`, or out of it.
struct PlayerStep {
  int position = 0;
  QString name;
  bool joined = true;
  bool operator==(const PlayerStep&) const = default;
};

}  // namespace lobby

// A burst's steps grow by moving memory, not element by element.
Q_DECLARE_TYPEINFO(lobby::PlayerStep, Q_RELOCATABLE_TYPE);

namespace lobby {

// One entry of the friends list, as the server reports it.
struct Friend {
  QString name;
  bool online = false;
  bool operator==(const Friend&) const = default;
};

// What the logic does to the lobby window, in the program's words. Every
// call creates the lobby window on first use, so its load step runs right
// there, nested, as when a procedure names the window.
class LobbyView {
 public:
  virtual ~LobbyView() = default;

  // Only that: a new lobby window opens its connection (modClientTCP) first.
  virtual void EnsureCreated() = 0;

  virtual QString Caption() = 0;
  virtual void SetCaption(const QString& caption) = 0;

  virtual int RoomCount() = 0;
  // position: from the top, counted from 0, at most RoomCount().
  virtual void InsertRoom(int position, const QString& title) = 0;
  // The room list empty again, before a login fills it anew.
  virtual void ClearRooms() = 0;
  // The players online, replacing whatever the list showed.
  virtual void SetPlayers(const QStringList& names) = 0;
  // Players in and out, one step after the other, each position (0 the
  // top) counted in the list as the steps before it left it; the rest of the
  // list, its selection included, stays. Shown once, after the last step.
  virtual void ChangePlayers(const QList<PlayerStep>& steps) = 0;
  // The friends and whether each is online, replacing the list.
  virtual void SetFriends(const QList<Friend>& friends) = 0;

  // A new last line of the chat log in a palette colour (the log's own text
  // colour outside 0 to 15).
  virtual void AddChatLine(const QString& text, int colourIndex) = 0;
  // A line said earlier: it starts with its own time of day, as a time
  // stamp would, whether or not time stamps are on.
  virtual void AddEarlierChatLine(const QString& text, int colourIndex, QTime said) = 0;
  // The log holds this text and nothing else.
  virtual void ReplaceChatText(const QString& text) = 0;
  // The whole log as plain text, line breaks as CR LF.
  virtual QString ChatText() = 0;
  // The line typed in the input box, which is left empty.
  virtual QString TakeTypedLine() = 0;

  // The object told when the background music has played to its end.
  virtual QObject& MusicNotifyTarget() = 0;
};

// The installed lobby view.
LobbyView& LobbyWindow();

}  // namespace lobby
