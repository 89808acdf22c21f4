/*
 * Keeps chat lines under growing ids and reads them back room by room, oldest first. insert relies
 * on a transaction the caller has opened, while prune opens its own.
 */
#include "server/store/ChatHistory.h"

#include <algorithm>

namespace lobbyd {
namespace {

using namespace Qt::StringLiterals;

// Ids are handed out under one lobby-wide lock, so that they are taken in
// the order the lines are committed: a reader who has seen an id never
// misses a smaller one that another server commits later.
constexpr int kHistoryLock = 16248;

QString text(const QString& s) { return s.isNull() ? u""_s : s; }

}  // namespace

bool ChatHistory::insert(QList<KeptLine>& lines) {
  if (lines.isEmpty()) return true;
  // PostgreSQL holds this lock until the caller's transaction ends, which keeps other servers from
  // taking ids in between. SQLite allows one writer at a time and needs no lock.
  if (db_.backend() == Backend::Postgres && !db_.run(u"SELECT pg_advisory_xact_lock(?)"_s, {kHistoryLock}).isActive())
    return false;
  for (KeptLine& l : lines) {
    QSqlQuery& q = db_.run(u"INSERT INTO chat_history (room_key, sent_ms, line, colour, author_key)"
                           " VALUES (?, ?, ?, ?, ?) RETURNING id"_s,
                           {text(l.roomKey), l.atMs, text(l.line), l.colour, text(l.authorKey)});
    // No returned row means the insert failed. Earlier lines may already carry ids by then, so the
    // caller must roll back and not use them.
    if (!q.next()) return false;
    l.id = Column(q, "id").toLongLong();
  }
  return true;
}

QList<KeptLine> ChatHistory::read(QSqlQuery& q) {
  QList<KeptLine> out;
  while (q.next()) {
    // The values are listed in the order of KeptLine's fields; reordering the struct means
    // reordering them here.
    out.append({Column(q, "id").toLongLong(), Column(q, "room_key").toString(), Column(q, "sent_ms").toLongLong(),
                Column(q, "line").toString(), Column(q, "colour").toInt(), Column(q, "author_key").toString()});
  }
  return out;
}

QList<KeptLine> ChatHistory::last(const QString& roomKey, int count) {
  if (count <= 0) return {};
  QList<KeptLine> newestFirst =
      read(db_.run(u"SELECT id, room_key, sent_ms, line, colour, author_key FROM chat_history"
                   " WHERE room_key = ? ORDER BY id DESC LIMIT ?"_s,
                   {text(roomKey), count}));
  // The query takes the newest lines first so that LIMIT keeps the right ones: of ids 1 to 5 with
  // a count of 2 it gives 5, 4, turned here into 4, 5.
  std::reverse(newestFirst.begin(), newestFirst.end());
  return newestFirst;
}

QList<KeptLine> ChatHistory::after(const QString& roomKey, qint64 afterId, int limit) {
  if (limit <= 0) return {};
  return read(db_.run(u"SELECT id, room_key, sent_ms, line, colour, author_key FROM chat_history"
                      " WHERE room_key = ? AND id > ? ORDER BY id LIMIT ?"_s,
                      {text(roomKey), afterId, limit}));
}

bool ChatHistory::prune(qint64 oldestMs, int keepPerRoom) {
  return db_.transaction([&] {
    if (!db_.run(u"DELETE FROM chat_history WHERE sent_ms < ?"_s, {oldestMs}).isActive()) return false;
    QSqlQuery& rooms = db_.run(u"SELECT room_key, COUNT(*) AS n FROM chat_history GROUP BY room_key"_s);
    if (!rooms.isActive()) return false;
    // Crowded rooms are gathered first, so that no delete runs while the counts are still being
    // read.
    QStringList over;
    while (rooms.next()) {
      if (Column(rooms, "n").toLongLong() > keepPerRoom) over.append(Column(rooms, "room_key").toString());
    }
    for (const QString& room : std::as_const(over)) {
      // The subquery finds the newest id to drop: with ids 1 to 5 and 3 to keep, OFFSET 3 from the
      // top lands on 2, so 1 and 2 go.
      const bool cut = db_.run(u"DELETE FROM chat_history WHERE room_key = ? AND id <= (SELECT id FROM chat_history"
                               " WHERE room_key = ? ORDER BY id DESC LIMIT 1 OFFSET ?)"_s,
                               {room, room, keepPerRoom})
                           .isActive();
      if (!cut) return false;
    }
    return true;
  });
}

}  // namespace lobbyd
