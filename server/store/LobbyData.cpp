#include "server/store/LobbyData.h"

namespace lobbyd {

std::optional<bool> LobbyData::isBanned(QStringView name) {
  QSqlQuery& q = db_.run(QStringLiteral("SELECT 1 FROM bans WHERE name_key = ?"), {NameKey(name)});
  if (!q.isActive()) return std::nullopt;
  return q.next();
}

bool LobbyData::ban(const QString& name, const QString& bannedBy, const QDateTime& at) {
  return db_.transaction([&] {
    return db_
        .run(
            QStringLiteral("INSERT INTO bans VALUES (?, ?, ?, ?) ON CONFLICT (name_key) DO UPDATE"
                           " SET name = excluded.name, banned_by = excluded.banned_by, banned_at = excluded.banned_at"),
            {NameKey(name), name, bannedBy, at.toUTC().toString(Qt::ISODate)})
        .isActive();
  });
}

QList<Ban> LobbyData::bans() {
  QList<Ban> out;
  QSqlQuery& q = db_.run(QStringLiteral("SELECT name, banned_by, banned_at FROM bans ORDER BY name_key"));
  while (q.next()) {
    out.append({Column(q, "name").toString(), Column(q, "banned_by").toString(),
                QDateTime::fromString(Column(q, "banned_at").toString(), Qt::ISODate)});
  }
  return out;
}

int LobbyData::clearBans() {
  int removed = 0;
  const bool done = db_.transaction([&] {
    QSqlQuery& q = db_.run(QStringLiteral("DELETE FROM bans"));
    removed = q.numRowsAffected();
    return q.isActive();
  });
  return done ? removed : -1;
}

QString LobbyData::motd() {
  QSqlQuery& q = db_.run(QStringLiteral("SELECT value FROM settings WHERE key = 'motd'"));
  return q.next() ? Column(q, "value").toString() : QString();
}

bool LobbyData::setMotd(const QString& text) {
  return db_.transaction([&] {
    return db_
        .run(QStringLiteral("INSERT INTO settings VALUES ('motd', ?)"
                            " ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
             {text})
        .isActive();
  });
}

namespace {

const QString kRoomColumns = QStringLiteral("name, topic, title, game, capacity, owner_key");

Room roomAt(const QSqlQuery& q) {
  return {Column(q, "name").toString(), Column(q, "topic").toString(), Column(q, "title").toString(),
          Column(q, "game").toString(), Column(q, "capacity").toInt(), Column(q, "owner_key").toString()};
}

}  // namespace

QList<Room> LobbyData::rooms() {
  QList<Room> out;
  QSqlQuery& q = db_.run(QStringLiteral("SELECT %1 FROM rooms ORDER BY position").arg(kRoomColumns));
  while (q.next()) out.append(roomAt(q));
  return out;
}

std::optional<Room> LobbyData::room(QStringView name, bool* failed) {
  QSqlQuery& q = db_.run(QStringLiteral("SELECT %1 FROM rooms WHERE lower(name) = ?").arg(kRoomColumns),
                         {name.toString().toLower()});
  if (failed) *failed = !q.isActive();
  if (!q.next()) return std::nullopt;
  return roomAt(q);
}

std::optional<Room> LobbyData::roomOwnedBy(QStringView playerName) {
  QSqlQuery& q =
      db_.run(QStringLiteral("SELECT %1 FROM rooms WHERE owner_key = ?").arg(kRoomColumns), {NameKey(playerName)});
  if (!q.next()) return std::nullopt;
  return roomAt(q);
}

LobbyData::Made LobbyData::makeRoom(const Room& r) {
  if (room(r.name)) return Made::Exists;
  // A null text would be bound as NULL.
  const auto text = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
  const bool made = db_.transaction([&] {
    return db_
        .run(QStringLiteral("INSERT INTO rooms (position, name, topic, title, game, capacity, owner_key)"
                            " SELECT COALESCE(MAX(position) + 1, 0), ?, ?, ?, ?, ?, ? FROM rooms"),
             {text(r.name), text(r.topic), text(r.title), text(r.game), r.capacity, text(r.ownerKey)})
        .isActive();
  });
  if (made) return Made::Yes;
  // Made on another server at the same moment: its name is taken now.
  return room(r.name) ? Made::Exists : Made::Failed;
}

bool LobbyData::closeRoom(QStringView name) {
  bool removed = false;
  db_.transaction([&] {
    QSqlQuery& q = db_.run(QStringLiteral("DELETE FROM rooms WHERE lower(name) = ?"), {name.toString().toLower()});
    removed = q.numRowsAffected() > 0;
    return q.isActive();
  });
  return removed;
}

QStringList LobbyData::games() {
  QStringList out;
  QSqlQuery& q = db_.run(QStringLiteral("SELECT name FROM games ORDER BY position"));
  while (q.next()) out.append(Column(q, "name").toString());
  return out;
}

}  // namespace lobbyd
