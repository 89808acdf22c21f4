#pragma once

#include "core/protocol/Keywords.h"
#include "server/lobby/RoomRules.h"
#include "server/store/ChatHistory.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lobbyd {

// A player online somewhere in the lobby.
struct OnlinePlayer {
  QString name;
  int index = 0;
  QDateTime since;
  bool away = false;
  QString awayReason;
};

// A player's place in a room, by the room's key.
struct RoomSeat {
  QString roomKey;
  QString name;
};

// What one server asks the others to do. Only what passed the sender's own
// limits is ever sent.
struct BusMessage {
  enum class Kind {
    ToEveryone,  // bytes to every online player
    ToStaff,     // bytes to every online staff member
    ToPlayer,    // bytes to the player `name`
    EndSession,  // the player `name` is told `text` and logged out
    Presence,    // `name` came, went or changed: new lists are due
    Level,       // the player `name` now has the staff level `level`
    Kept,        // `line`, kept in the lobby's history, for everyone in its room
    ToRoom,      // bytes to every member of the room keyed `name`
    RoomCount,   // the room keyed `name` has a new number of players
    RoomClosed,  // the room keyed `name` closed: its members leave it
  };
  Kind kind = Kind::Presence;
  QString name;
  QString text;
  QByteArray bytes;
  int level = 0;
  // Kept: the line with its id, and the chat keyword it is shown with.
  KeptLine line = {};
  protocol::ChatKind chat = protocol::ChatKind::Say;
  friend bool operator==(const BusMessage&, const BusMessage&) = default;
};

// Who is online in the whole lobby, and the way to the other servers. One
// server alone keeps this in memory; servers sharing a PostgreSQL database
// keep it there and talk through its notifications.
class Cluster : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  enum class Claim { Yes, AlreadyOnline, Failed };
  // Puts the name online lobby-wide under the lowest free index: refused
  // while it is online on any server.
  virtual Claim claim(const QString& name, int* index) = 0;
  virtual void release(const QString& name) = 0;
  virtual void setAway(const QString& name, bool away, const QString& reason) = 0;
  // Everyone online in the lobby, in index order.
  virtual QList<OnlinePlayer> players() = 0;
  virtual std::optional<OnlinePlayer> player(QStringView name) = 0;
  // Who is in which room, lobby-wide (the rooms themselves are in the
  // store). Seats the player when the rules let them; `capacity` is the
  // room's own as the store has it, nothing when there is no such room.
  // Nothing comes back when the lobby could not be asked. As with a claim,
  // the caller then records the seat in its own sessions' rooms.
  virtual std::optional<rooms::Join> joinRoom(const QString& roomKey, const QString& name,
                                              std::optional<int> capacity, const rooms::Limits& limits) = 0;
  // Called once the caller has let the player go from its own sessions'
  // rooms: the number of players left in the room lobby-wide, or -1 when
  // the lobby could not be asked.
  virtual int leaveRoom(const QString& roomKey, const QString& name) = 0;
  // Everyone in the room in the order they came.
  virtual QStringList roomMembers(const QString& roomKey) = 0;
  // Every room with someone in it, by key, and how many.
  virtual QHash<QString, int> roomCounts() = 0;
  // Everyone out of a room that closed.
  virtual void dropRoom(const QString& roomKey) = 0;

  // Sends to the other servers; nothing comes back to this one. When the
  // message cannot go out (the database is unreachable), `undelivered` is
  // called, at once or once the attempt has failed.
  using Undelivered = std::function<void()>;
  virtual void publish(const BusMessage& message, Undelivered undelivered) = 0;
  // Keeps a Kept message's line in the history and sends it to the other
  // servers, both or neither: `done` gets the message with its line's id,
  // or nothing when it was neither kept nor sent.
  using Kept = std::function<void(std::optional<BusMessage> kept)>;
  virtual void keep(const BusMessage& message, Kept done) = 0;
  // False while this server may not put anyone online: it has lost touch
  // with the others, who may have let its players log in elsewhere.
  virtual bool acceptingLogins() const { return true; }
  // The database connection came back after it was lost.
  virtual void reconnected() {}
  // How old the last message from another server was when it was handled;
  // 0 when none has come.
  virtual double busLagSeconds() const { return 0; }

 signals:
  // From another server.
  void received(const lobbyd::BusMessage& message);
  // Players of another server came or went without a message saying so
  // (a server stopped beating).
  void playersGone(const QStringList& names);
  // This server's own players whom the lobby no longer has (it was taken
  // for dead, or lost touch for too long): they must go.
  void sessionsLost(const QStringList& names);
  // The lobby's list differs from the one this server last knew, for these
  // names, though no message said so (one was lost).
  void listChanged(const QStringList& names);
  // Players of a server that stopped beating were in these rooms: the
  // rooms' other members hear of it, and a temporary one may be empty now.
  void roomSeatsLost(const QList<lobbyd::RoomSeat>& seats);
};

}  // namespace lobbyd
