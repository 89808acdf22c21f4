#pragma once

#include "server/cluster/Cluster.h"
#include "server/lobby/Lobby.h"

#include <QPointer>

#include <functional>

namespace lobbyd {

class Connection;

// The one way a message reaches players: to the sessions on this server it
// concerns, and over the bus to the other servers when it may concern
// players there. What arrives from the bus goes through the same local
// step. A sender whose message could not reach the other servers is told.
class Delivery {
 public:
  // What delivering here needs from the server.
  struct Local {
    std::function<bool(const Session&)> isStaff;
    std::function<void(Session&, const QString& alert)> endSession;
    // `name` came, went or changed: new lists are due.
    std::function<void(const QString& name)> presence;
    // The sender's message reached only this server.
    std::function<void(Connection&)> undelivered;
    // A kept line as a session sees it: with its id for one that took the
    // history, as before for the others.
    std::function<QByteArray(const BusMessage& kept, bool withId)> keptLine;
    // The room (key) has a new number of players: a roomcount is due.
    std::function<void(const QString& roomKey)> roomCount;
    // The room (key, and its name as shown) closed: its members here leave it.
    std::function<void(const QString& roomKey, const QString& room)> roomClosed;
  };

  Delivery(Lobby& lobby, Local local) : lobby_(lobby), local_(std::move(local)) {}
  void use(Cluster& cluster) { cluster_ = &cluster; }
  // Whether lines everyone sees are kept for those who come later.
  void keepLines(bool keep) { keepLines_ = keep; }
  bool keepsLines() const { return keepLines_; }
  // Everyone online in the whole lobby, and the way to the other servers.
  Cluster& cluster() const { return *cluster_; }

  enum class Sent { Yes, NotOnline, Undelivered };
  // Here, and to the others unless it reached its one player here already.
  // A message for one player goes out only when the lobby has them online,
  // except the end of a session and a new staff level, which go out
  // whatever this server's list says (a login elsewhere may not be in it
  // yet).
  Sent send(const BusMessage& message, const Session* sender = nullptr);
  // What another server sent. True when it reached someone here.
  bool here(const BusMessage& message) const;

  // A line everyone in the lobby sees, kept when the lobby keeps lines:
  // it goes out here and to the others once it is kept with its id. When
  // it cannot be kept and sent, it still reaches the players here, and the
  // sender is told it reached no one else.
  void toEveryoneKept(protocol::ChatKind chat, const KeptLine& line, const Session* from) {
    keep({BusMessage::Kind::Kept, {}, {}, {}, 0, line, chat}, from);
  }

  // To every player, every staff member, or one player, on this server and
  // the others. The sender, when given, is told if it could not reach the
  // other servers.
  void toEveryone(const QByteArray& message, const Session* from = nullptr) {
    send({BusMessage::Kind::ToEveryone, {}, {}, message}, from);
  }
  void toStaff(const QByteArray& message, const Session* from = nullptr) {
    send({BusMessage::Kind::ToStaff, {}, {}, message}, from);
  }
  Sent toPlayer(const QString& name, const QByteArray& message, const Session* from = nullptr) {
    return send({BusMessage::Kind::ToPlayer, name, {}, message}, from);
  }
  // Tells the player why and ends their session, wherever it is, whether
  // or not this server's list has them; false when it did not.
  bool endSessionOf(const QString& name, const QString& alert, const Session* from = nullptr);
  // A player came, went or changed: new player and buddy lists, here and
  // on the other servers.
  void announce(const QString& name) { send({BusMessage::Kind::Presence, name, {}, {}}); }
  // Every line said in a room passes here, once, on the server where it
  // was said: to the room's members here and on the other servers, kept
  // as the lobby's own lines are. `room` is its name as shown.
  void roomLine(const KeptLine& line, const QString& room, const Session* from) {
    keep({BusMessage::Kind::Kept, room, {}, {}, 0, line, protocol::ChatKind::Say}, from);
  }
  // To every member of the room (key), on this server and the others.
  void toRoom(const QString& roomKey, const QByteArray& message, const Session* from = nullptr) {
    send({BusMessage::Kind::ToRoom, roomKey, {}, message}, from);
  }
  // The room's number of players changed, or the room closed: every server
  // tells its own sessions.
  void roomCountChanged(const QString& roomKey) { send({BusMessage::Kind::RoomCount, roomKey, {}, {}}); }
  void roomClosed(const QString& roomKey, const QString& room) {
    send({BusMessage::Kind::RoomClosed, roomKey, room, {}});
  }
  // The player's session, wherever it is, takes this staff level.
  void levelChanged(const QString& name, int level, const Session* from = nullptr) {
    send({BusMessage::Kind::Level, name, {}, {}, level}, from);
  }

 private:
  // A Kept message: to those here whom its line is for, and to the others.
  void keep(const BusMessage& message, const Session* from);
  // Those here whom a kept line is for: everyone online, or a room's members.
  QList<Session*> readers(const KeptLine& line) const;

  Lobby& lobby_;
  Local local_;
  Cluster* cluster_ = nullptr;
  bool keepLines_ = false;
};

}  // namespace lobbyd
