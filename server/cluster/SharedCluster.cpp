#include "server/cluster/SharedCluster.h"

#include "server/cluster/BusCodec.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace lobbyd {
namespace {

using namespace Qt::StringLiterals;

const QString kChannel = u"vintrel_lobby"_s;
constexpr int kMissedBeats = 4;
// PostgreSQL takes notifications of up to 8000 bytes; the rest goes by row.
constexpr qsizetype kMaxNotifyBytes = 7900;
constexpr qint64 kStoredMessageLifeMs = 60'000;
// Seats in rooms take turns across servers, so a room never overfills.
constexpr int kRoomLock = 16248;

}  // namespace

SharedCluster::SharedCluster(Database& db, Settings settings, QObject* parent)
    : Cluster(parent), db_(db), settings_(settings), id_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
  beatTimer_.setInterval(settings_.heartbeatMs);
  connect(&beatTimer_, &QTimer::timeout, this, &SharedCluster::beat);
  // Restarted by every written beat: when it runs out, none was written in
  // time, whatever the statements are doing.
  cutOffTimer_.setSingleShot(true);
  cutOffTimer_.setTimerType(Qt::PreciseTimer);
  cutOffTimer_.setInterval(int(cutOffAfterMs()));
  connect(&cutOffTimer_, &QTimer::timeout, this, [this] {
    const qint64 left = cutOffAtMs_ - settings_.nowMs();
    if (left > 0) return cutOffTimer_.start(int(std::min<qint64>(left, cutOffAfterMs())));
    cutOff();
  });
  flushTimer_.setSingleShot(true);
  flushTimer_.setInterval(0);
  connect(&flushTimer_, &QTimer::timeout, this, &SharedCluster::flush);
}

SharedCluster::~SharedCluster() {
  if (!beatTimer_.isActive()) return;
  db_.connection().driver()->unsubscribeFromNotification(kChannel);
  const QStringList gone(mine_.begin(), mine_.end());
  db_.transaction([this] {
    return db_.run(u"DELETE FROM room_members WHERE server_id = ?"_s, {id_}).isActive() &&
           removeOnline(u"server_id = ?"_s, {id_}).isActive() &&
           db_.run(u"DELETE FROM lobby_servers WHERE id = ?"_s, {id_}).isActive();
  });
  for (const QString& name : gone) publish({BusMessage::Kind::Presence, name, {}, {}}, {});
  flush();
}

bool SharedCluster::start(QString* error) {
  QSqlDriver* driver = db_.connection().driver();
  connect(driver, &QSqlDriver::notification, this, &SharedCluster::notified);
  if (!driver->subscribeToNotification(kChannel)) {
    if (error) *error = u"cannot listen for the other servers: %1"_s.arg(db_.lastError());
    return false;
  }
  // The row names the listening session from the start: while the first
  // beat reads the lobby, the others' lines already count this server as
  // one that hears them, rather than failing for want of it.
  db_.run(db_.sql(u"INSERT INTO lobby_servers (id, beat_ms, heartbeat_ms, listen_pid)"
                  " VALUES (?, {now_ms}, ?, pg_backend_pid())"_s),
          {id_, settings_.heartbeatMs});
  beat();
  beatTimer_.start();
  return true;
}

void SharedCluster::reconnected() {
  if (!db_.connection().driver()->subscribeToNotification(kChannel)) return;
  beat();
  noteListening();
}

// The session that listens now: until this is written again after a lost
// connection, the others know that what they send misses this server.
void SharedCluster::noteListening() {
  db_.run(u"UPDATE lobby_servers SET listen_pid = pg_backend_pid() WHERE id = ?"_s, {id_});
}

void SharedCluster::beat() {
  const qint64 startedMs = settings_.nowMs();
  const bool written = db_.run(db_.sql(u"INSERT INTO lobby_servers (id, beat_ms, heartbeat_ms) VALUES (?, {now_ms}, ?)"
                                       " ON CONFLICT (id) DO UPDATE SET beat_ms = excluded.beat_ms,"
                                       " heartbeat_ms = excluded.heartbeat_ms"_s),
                               {id_, settings_.heartbeatMs})
                           .isActive();
  if (!written) {
    if (!cutOff_ && startedMs >= cutOffAtMs_) cutOff();
    return;
  }
  // The others count from the database's time of the write, which is no
  // earlier than this.
  cutOffAtMs_ = startedMs + cutOffAfterMs();
  cutOffTimer_.start(int(cutOffAfterMs()));
  if (cutOff_) rejoin();
  const QStringList gone = sweep();
  if (!gone.isEmpty()) {
    stale_ = true;
    // Every other server must hear of it, not only the one that swept.
    for (const QString& name : gone) publish({BusMessage::Kind::Presence, name, {}, {}}, {});
    emit playersGone(gone);
  }
  db_.run(db_.sql(u"DELETE FROM bus_messages WHERE sent_ms < {now_ms} - ?"_s), {kStoredMessageLifeMs});
  refresh(gone);
  checkHeld();
}

// Out of touch for too long: the others may soon let this server's players
// log in elsewhere, so they leave here first.
void SharedCluster::cutOff() {
  if (cutOff_) return;
  cutOff_ = true;
  const QStringList lost(mine_.begin(), mine_.end());
  mine_.clear();
  stale_ = true;
  if (!lost.isEmpty()) emit sessionsLost(lost);
}

// Back in touch: rows this server still held belong to sessions it ended.
void SharedCluster::rejoin() {
  cutOff_ = false;
  db_.run(u"DELETE FROM room_members WHERE server_id = ?"_s, {id_});
  QSqlQuery& q = removeOnline(u"server_id = ?"_s, {id_});
  QStringList left;
  while (q.next()) left.append(Column(q, "name").toString());
  for (const QString& name : left) publish({BusMessage::Kind::Presence, name, {}, {}}, {});
  stale_ = true;
}

// The lobby's list read afresh at every beat, against the one known before.
// A change no message has told of by the next beat was lost on the way.
void SharedCluster::refresh(const QStringList& announced) {
  QSet<QString> before;
  for (const OnlinePlayer& p : std::as_const(cache_)) before.insert(p.name);
  stale_ = true;
  players();
  if (stale_) return;  // not read
  QSet<QString> after;
  for (const OnlinePlayer& p : std::as_const(cache_)) after.insert(p.name);
  const QStringList lost(unannounced_.begin(), unannounced_.end());
  unannounced_.clear();
  for (const QSet<QString>* names : {&before, &after}) {
    for (const QString& name : *names) {
      if (before.contains(name) == after.contains(name) || announced.contains(name) ||
          ownChanges_.contains(NameKey(name)))
        continue;
      unannounced_.insert(name);
    }
  }
  ownChanges_.clear();
  if (!lost.isEmpty()) emit listChanged(lost);
}

void SharedCluster::checkHeld() {
  QSqlQuery& held = db_.run(u"SELECT name_key FROM online WHERE server_id = ?"_s, {id_});
  if (!held.isActive()) return;  // no answer is no proof of loss
  QSet<QString> still;
  while (held.next()) still.insert(Column(held, "name_key").toString());
  QStringList lost;
  for (const QString& key : std::as_const(mine_)) {
    if (!still.contains(key)) lost.append(key);
  }
  if (lost.isEmpty()) return;
  for (const QString& key : lost) mine_.remove(key);
  stale_ = true;
  emit sessionsLost(lost);
}

// The players of every server that has not beaten in time, and the servers.
QStringList SharedCluster::sweep() {
  QStringList gone;
  QList<RoomSeat> seatsLost;
  db_.transaction([&] {
    QSqlQuery& q = removeOnline(
        db_.sql(u"server_id NOT IN (SELECT id FROM lobby_servers WHERE beat_ms >= {now_ms} - ? * heartbeat_ms)"_s),
        {kMissedBeats});
    if (!q.isActive()) return false;
    while (q.next()) gone.append(Column(q, "name").toString());
    if (!db_.run(db_.sql(u"DELETE FROM lobby_servers WHERE beat_ms < {now_ms} - ? * heartbeat_ms"_s), {kMissedBeats})
             .isActive())
      return false;
    QSqlQuery& seats = db_.run(
        u"DELETE FROM room_members WHERE server_id NOT IN (SELECT id FROM lobby_servers) RETURNING room_key, name"_s);
    if (!seats.isActive()) return false;
    while (seats.next()) seatsLost.append({Column(seats, "room_key").toString(), Column(seats, "name").toString()});
    return true;
  });
  if (!seatsLost.isEmpty()) emit roomSeatsLost(seatsLost);
  return gone;
}

// One statement, so that the floor's lock, which every claim takes, is held
// for no round trip: a storm of logins over many servers waits for nothing
// else. The lowest free index is the floor when that is free (after a
// logout, or in a lobby without gaps), else the first after a taken one.
// A claim that raced another in its snapshot inserts nothing, and tries
// again with a fresh one.
std::optional<int> SharedCluster::insertClaim(const QString& name, bool* taken) {
  static const QString claim =
      u"WITH floor AS (SELECT lowest FROM online_floor FOR UPDATE),"
      " pick AS (SELECT COALESCE("
      "  (SELECT lowest FROM floor WHERE NOT EXISTS (SELECT 1 FROM online WHERE player_index = floor.lowest)),"
      "  (SELECT MIN(o.player_index + 1) FROM online AS o, floor WHERE o.player_index >= floor.lowest"
      "    AND NOT EXISTS (SELECT 1 FROM online AS n WHERE n.player_index = o.player_index + 1))) AS i),"
      " claimed AS (INSERT INTO online (name_key, name, server_id, player_index, since_ms)"
      "  SELECT ?, ?, ?, i, {now_ms} FROM pick ON CONFLICT DO NOTHING RETURNING player_index),"
      " moved AS (UPDATE online_floor SET lowest = (SELECT player_index + 1 FROM claimed)"
      "  WHERE EXISTS (SELECT 1 FROM claimed))"
      " SELECT player_index FROM claimed"_s;
  constexpr int kAttempts = 3;
  const QString key = NameKey(name);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    QSqlQuery& q = db_.run(db_.sql(claim), {key, name, id_});
    if (!q.isActive()) return std::nullopt;
    if (q.next()) return Column(q, "player_index").toInt();
    QSqlQuery& held = db_.run(u"SELECT 1 FROM online WHERE name_key = ?"_s, {key});
    if (!held.isActive()) return std::nullopt;
    if (held.next()) {
      *taken = true;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// What leaves the list lowers the floor with it, in the same statement, so
// that no index below the floor is ever free.
QSqlQuery& SharedCluster::removeOnline(const QString& where, std::initializer_list<QVariant> values) {
  return db_.run(u"WITH gone AS (DELETE FROM online WHERE "_s + where +
                     u" RETURNING name, player_index),"
                     " moved AS (UPDATE online_floor SET lowest = LEAST(lowest, (SELECT MIN(player_index) FROM gone))"
                     "  WHERE EXISTS (SELECT 1 FROM gone))"
                     " SELECT name FROM gone"_s,
                 values);
}

// A name held by a server that died is taken back at once rather than after
// the next beat.
Cluster::Claim SharedCluster::claim(const QString& name, int* index) {
  if (!acceptingLogins()) return Claim::Failed;
  bool taken = false;
  std::optional<int> got = insertClaim(name, &taken);
  if (!got && taken && !sweep().isEmpty()) {
    stale_ = true;
    got = insertClaim(name, &taken);
  }
  if (!got) return taken ? Claim::AlreadyOnline : Claim::Failed;
  mine_.insert(NameKey(name));
  ownChanges_.insert(NameKey(name));
  stale_ = true;
  *index = *got;
  return Claim::Yes;
}

void SharedCluster::release(const QString& name) {
  mine_.remove(NameKey(name));
  ownChanges_.insert(NameKey(name));
  removeOnline(u"name_key = ? AND server_id = ?"_s, {NameKey(name), id_});
  stale_ = true;
}

void SharedCluster::setAway(const QString& name, bool away, const QString& reason) {
  db_.run(u"UPDATE online SET away = ?, away_reason = ? WHERE name_key = ? AND server_id = ?"_s,
          {away ? 1 : 0, reason.isNull() ? u""_s : reason, NameKey(name), id_});
  stale_ = true;
}

QList<OnlinePlayer> SharedCluster::players() {
  if (!stale_) return cache_;
  QSqlQuery& q = db_.run(u"SELECT name, player_index, since_ms, away, away_reason FROM online ORDER BY player_index"_s);
  if (!q.isActive()) return cache_;  // the last list known beats none
  QList<OnlinePlayer> fresh;
  while (q.next()) {
    fresh.append({Column(q, "name").toString(), Column(q, "player_index").toInt(),
                  QDateTime::fromMSecsSinceEpoch(Column(q, "since_ms").toLongLong(), Qt::UTC),
                  Column(q, "away").toInt() != 0, Column(q, "away_reason").toString()});
  }
  cache_ = std::move(fresh);
  stale_ = false;
  return cache_;
}

std::optional<OnlinePlayer> SharedCluster::player(QStringView name) {
  const QString key = NameKey(name);
  for (const OnlinePlayer& p : players()) {
    if (NameKey(p.name) == key) return p;
  }
  return std::nullopt;
}

std::optional<rooms::Join> SharedCluster::joinRoom(const QString& roomKey, const QString& name, std::optional<int>,
                                                   const rooms::Limits& limits) {
  std::optional<rooms::Join> verdict;
  const QString key = NameKey(name);
  db_.transaction([&] {
    if (!db_.run(u"SELECT pg_advisory_xact_lock(?)"_s, {kRoomLock}).isActive()) return false;
    // Read again under the lock: the room may have closed on another server.
    QSqlQuery& q = db_.run(
        u"SELECT (SELECT capacity FROM rooms WHERE lower(name) = ?) AS capacity,"
        " (SELECT COUNT(*) FROM room_members WHERE room_key = ?) AS members,"
        " (SELECT COUNT(*) FROM room_members WHERE room_key = ? AND name_key = ?) AS mine,"
        " (SELECT COUNT(*) FROM room_members WHERE name_key = ?) AS seats"_s,
        {roomKey, roomKey, roomKey, key, key});
    if (!q.next()) return false;
    const QVariant capacity = Column(q, "capacity");
    verdict = rooms::JudgeJoin({!capacity.isNull(), Column(q, "mine").toInt() > 0, Column(q, "members").toInt(),
                                capacity.toInt(), Column(q, "seats").toInt()},
                               limits);
    if (verdict != rooms::Join::Joins) return true;
    if (db_.run(u"INSERT INTO room_members (room_key, name_key, name, server_id) VALUES (?, ?, ?, ?)"_s,
                {roomKey, key, name, id_})
            .isActive())
      return true;
    verdict.reset();
    return false;
  });
  return verdict;
}

int SharedCluster::leaveRoom(const QString& roomKey, const QString& name) {
  int left = -1;
  db_.transaction([&] {
    if (!db_.run(u"SELECT pg_advisory_xact_lock(?)"_s, {kRoomLock}).isActive() ||
        !db_.run(u"DELETE FROM room_members WHERE room_key = ? AND name_key = ?"_s, {roomKey, NameKey(name)})
             .isActive())
      return false;
    QSqlQuery& q = db_.run(u"SELECT COUNT(*) AS n FROM room_members WHERE room_key = ?"_s, {roomKey});
    if (!q.next()) return false;
    left = Column(q, "n").toInt();
    return true;
  });
  return left;
}

QStringList SharedCluster::roomMembers(const QString& roomKey) {
  QStringList names;
  QSqlQuery& q = db_.run(u"SELECT name FROM room_members WHERE room_key = ? ORDER BY id"_s, {roomKey});
  while (q.next()) names.append(Column(q, "name").toString());
  return names;
}

QHash<QString, int> SharedCluster::roomCounts() {
  QHash<QString, int> counts;
  QSqlQuery& q = db_.run(u"SELECT room_key, COUNT(*) AS n FROM room_members GROUP BY room_key"_s);
  while (q.next()) counts.insert(Column(q, "room_key").toString(), Column(q, "n").toInt());
  return counts;
}

void SharedCluster::dropRoom(const QString& roomKey) {
  db_.transaction([&] {
    return db_.run(u"SELECT pg_advisory_xact_lock(?)"_s, {kRoomLock}).isActive() &&
           db_.run(u"DELETE FROM room_members WHERE room_key = ?"_s, {roomKey}).isActive();
  });
}

bool SharedCluster::tellEveryServer(Database& db, const BusMessage& message) {
  const QString text = EncodeBusMessage(u"command line"_s, 1, message, QDateTime::currentMSecsSinceEpoch());
  return db.run(u"SELECT pg_notify(?, ?)"_s, {kChannel, text}).isActive();
}

std::optional<QString> SharedCluster::payload(const BusMessage& message) {
  QString text = EncodeBusMessage(id_, ++sent_, message, QDateTime::currentMSecsSinceEpoch());
  if (text.toUtf8().size() <= kMaxNotifyBytes) return text;
  QSqlQuery& q =
      db_.run(db_.sql(u"INSERT INTO bus_messages (payload, sent_ms) VALUES (?, {now_ms}) RETURNING id"_s), {text});
  if (!q.next()) return std::nullopt;
  return u"@"_s + QString::number(Column(q, "id").toLongLong());
}

void SharedCluster::publish(const BusMessage& message, Undelivered undelivered) {
  const auto fail = [&undelivered] {
    if (undelivered) undelivered();
  };
  if (!db_.healthy()) return fail();
  const std::optional<QString> text = payload(message);
  if (!text) return fail();
  outgoing_.append({*text, std::move(undelivered), {}, {}});
  if (!flushTimer_.isActive()) flushTimer_.start();
}

void SharedCluster::keep(const BusMessage& message, Kept done) {
  if (!db_.healthy()) return done(std::nullopt);
  outgoing_.append({{}, {}, message, std::move(done)});
  if (!flushTimer_.isActive()) flushTimer_.start();
}

// One statement notifies the whole batch, in order, and counts the live
// servers whose listening session is gone (the database restarted, their
// connection broke): a batch that misses one of them counts as not sent.
// Inside a transaction that then rolls back, it reaches none.
bool SharedCluster::notify(const QList<Outgoing>& batch) {
  QStringList texts;
  for (const Outgoing& o : batch) texts.append(o.text);
  const QString json =
      QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
  QSqlQuery& q = db_.run(
      db_.sql(u"SELECT pg_notify(?, value), (SELECT COUNT(*) FROM lobby_servers AS s WHERE s.id <> ?"
              " AND s.beat_ms >= {now_ms} - 2 * s.heartbeat_ms"
              " AND NOT EXISTS (SELECT 1 FROM pg_stat_activity AS a WHERE a.pid = s.listen_pid)) AS deaf"
              " FROM json_array_elements_text(CAST(? AS json))"_s),
      {kChannel, id_, json});
  const bool sent = q.isActive() && q.next() && Column(q, "deaf").toInt() == 0;
  q.finish();
  return sent;
}

void SharedCluster::flush() {
  if (outgoing_.isEmpty()) return;
  QList<Outgoing> batch = std::exchange(outgoing_, {});
  QList<KeptLine> lines;
  for (const Outgoing& o : std::as_const(batch)) {
    if (o.kept) lines.append(o.kept->line);
  }
  // A notification goes out when its transaction commits: the lines and
  // their notifications are kept and sent together, or neither.
  const bool sent = lines.isEmpty() ? notify(batch) : db_.transaction([&] {
    if (!history_.insert(lines)) return false;
    qsizetype next = 0;
    for (Outgoing& o : batch) {
      if (!o.kept) continue;
      o.kept->line.id = lines[next++].id;
      const std::optional<QString> text = payload(*o.kept);
      if (!text) return false;
      o.text = *text;
    }
    return notify(batch);
  });
  for (const Outgoing& o : std::as_const(batch)) {
    if (o.kept) o.done(sent ? o.kept : std::nullopt);
    else if (!sent && o.undelivered) o.undelivered();
  }
}

void SharedCluster::notified(const QString& channel, QSqlDriver::NotificationSource source, const QVariant& payload) {
  if (channel != kChannel || source == QSqlDriver::SelfSource) return;
  QString text = payload.toString();
  if (text.startsWith(u'@')) {
    QSqlQuery& q = db_.run(u"SELECT payload FROM bus_messages WHERE id = ?"_s, {text.mid(1).toLongLong()});
    if (!q.next()) return;
    text = Column(q, "payload").toString();
  }
  deliver(text);
}

void SharedCluster::deliver(const QString& text) {
  const std::optional<SentBusMessage> sent = DecodeBusMessage(text);
  if (!sent || sent->sender == id_) return;
  // Servers' clocks may differ a little: a message never counts as early.
  if (sent->sentAtMs > 0) lastLagMs_ = std::max<qint64>(0, QDateTime::currentMSecsSinceEpoch() - sent->sentAtMs);
  // What another server says may follow a change of its players (an away
  // notice follows the change of the row): the next look reads them afresh.
  stale_ = true;
  if (sent->message.kind == BusMessage::Kind::Presence) unannounced_.remove(sent->message.name);
  emit received(sent->message);
}

}  // namespace lobbyd
