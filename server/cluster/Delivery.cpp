/*
 * Brings each message to the sessions on this server and then hands it to the cluster for the
 * others. send() does the local step through here(), which also serves what arrives from the bus,
 * and publishes unless a message for one player found that player here. Kept lines take another
 * path: keep() reserves a place on each reader's connection and fills it once the cluster answers.
 * use() must have set the cluster before anything is sent.
 */
#include "server/cluster/Delivery.h"

#include "server/net/Connection.h"

#include <memory>

namespace lobbyd {

bool Delivery::here(const BusMessage& m) const {
  switch (m.kind) {
    case BusMessage::Kind::ToEveryone:
      lobby_.sendToOnline(m.bytes);
      return lobby_.onlineCount() > 0;
    case BusMessage::Kind::ToStaff: {
      bool reached = false;
      for (Session* s : lobby_.online()) {
        if (!local_.isStaff(*s)) continue;
        s->connection->send(m.bytes);
        reached = true;
      }
      return reached;
    }
    case BusMessage::Kind::ToPlayer:
      if (Session* s = lobby_.findOnline(m.name)) {
        s->connection->send(m.bytes);
        return true;
      }
      return false;
    case BusMessage::Kind::EndSession:
      if (Session* s = lobby_.findOnline(m.name)) {
        local_.endSession(*s, m.text);
        return true;
      }
      return false;
    case BusMessage::Kind::Presence:
      local_.presence(m.name);
      return true;
    case BusMessage::Kind::Kept: {
      const QByteArray plain = local_.keptLine(m, false);
      // Both forms are built once and shared by all readers. A line without an id (0) has only the
      // plain form, so sessions with the history feature get that too.
      const QByteArray withId = m.line.id > 0 ? local_.keptLine(m, true) : plain;
      const QList<Session*> to = readers(m.line);
      for (Session* s : to) s->connection->send(s->features.has(protocol::Feature::History) ? withId : plain);
      return !to.isEmpty();
    }
    case BusMessage::Kind::Level:
      if (Session* s = lobby_.findOnline(m.name)) {
        s->level = m.level;
        return true;
      }
      return false;
    case BusMessage::Kind::ToRoom: {
      const QList<Session*>& members = lobby_.rooms().members(m.name);
      for (Session* s : members) s->connection->send(m.bytes);
      return !members.isEmpty();
    }
    case BusMessage::Kind::RoomCount:
      local_.roomCount(m.name);
      return true;
    case BusMessage::Kind::RoomClosed:
      local_.roomClosed(m.name, m.text);
      return true;
  }
  return false;
}

Delivery::Sent Delivery::send(const BusMessage& m, const Session* sender) {
  const bool onePlayer = m.kind == BusMessage::Kind::ToPlayer || m.kind == BusMessage::Kind::EndSession ||
                         m.kind == BusMessage::Kind::Level;
  // here() must stay on the left: it does the local delivery for every kind, and with the operands
  // swapped a message to everyone would skip the players on this server.
  if (here(m) && onePlayer) return Sent::Yes;
  if (m.kind == BusMessage::Kind::ToPlayer && !cluster_->player(m.name)) return Sent::NotOnline;
  // The failure may be reported after the sender has left, so the callback holds a guarded pointer
  // and looks the connection up in the lobby again before telling it.
  const QPointer<Connection> from = sender ? sender->connection : nullptr;
  const auto tell = [this, from] {
    if (from && lobby_.find(from)) local_.undelivered(*from);
  };
  // The bus may fail at once, inside publish, or later when its batch goes.
  auto returned = std::make_shared<bool>(false);
  // This lives on the stack, so the callback may write to it only while publish() is still
  // running. The shared flag outlives this call and sends a later failure straight to tell().
  bool failedAtOnce = false;
  cluster_->publish(m, [returned, failedAtOnce = &failedAtOnce, tell] {
    if (*returned) return tell();
    *failedAtOnce = true;
  });
  *returned = true;
  if (!failedAtOnce) return Sent::Yes;
  tell();
  return Sent::Undelivered;
}

QList<Session*> Delivery::readers(const KeptLine& line) const {
  return line.roomKey.isEmpty() ? lobby_.online() : lobby_.rooms().members(line.roomKey);
}

void Delivery::keep(const BusMessage& message, const Session* from) {
  // Servers that keep nothing send the line as bytes, as every server
  // before the history did.
  if (!keepLines_) {
    const QByteArray bytes = local_.keptLine(message, false);
    if (message.line.roomKey.isEmpty()) return toEveryone(bytes, from);
    return toRoom(message.line.roomKey, bytes, from);
  }
  // Each reader here gets a place for the line now, in the order of what
  // they are sent, and the line itself once it has its id.
  struct Place {
    QPointer<Connection> connection;
    quint64 place;
    bool withId;
  };
  QList<Place> places;
  for (Session* s : readers(message.line))
    places.append({s->connection, s->connection->reserve(), s->features.has(protocol::Feature::History)});
  const QPointer<Connection> sender = from ? from->connection : nullptr;
  cluster_->keep(message, [this, message, sender, places](std::optional<BusMessage> kept) {
    // When nothing was kept, both forms are the plain original without an id, and the reserved
    // places are filled all the same.
    const QByteArray plain = local_.keptLine(kept ? *kept : message, false);
    const QByteArray withId = kept ? local_.keptLine(*kept, true) : plain;
    for (const Place& p : places) {
      if (p.connection) p.connection->fill(p.place, p.withId ? withId : plain);
    }
    if (!kept && sender && lobby_.find(sender)) local_.undelivered(*sender);
  });
}

bool Delivery::endSessionOf(const QString& name, const QString& alert, const Session* from) {
  // Looked up before sending, because send() may end the session here and the name might then no
  // longer be found.
  const bool known = lobby_.findOnline(name) || cluster_->player(name);
  send({BusMessage::Kind::EndSession, name, alert, {}}, from);
  return known;
}

}  // namespace lobbyd
