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

QList<Room> LobbyData::rooms() {
  QList<Room> out;
  QSqlQuery& q = db_.run(QStringLiteral("SELECT name, topic, title, game, capacity FROM rooms ORDER BY position"));
  while (q.next()) {
    out.append({Column(q, "name").toString(), Column(q, "topic").toString(), Column(q, "title").toString(),
                Column(q, "game").toString(), Column(q, "capacity").toInt()});
  }
  return out;
}

QStringList LobbyData::games() {
  QStringList out;
  QSqlQuery& q = db_.run(QStringLiteral("SELECT name FROM games ORDER BY position"));
  while (q.next()) out.append(Column(q, "name").toString());
  return out;
}

}  // namespace lobbyd
