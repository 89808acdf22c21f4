#include "server/store/Schema.h"

namespace lobbyd {

const QList<Migration>& Migrations() {
  static const QList<Migration> migrations = {
      // The first run gets a lobby worth looking at.
      {1,
       {
           "CREATE TABLE accounts ("
           " name_key TEXT PRIMARY KEY, name TEXT NOT NULL, password_hash TEXT NOT NULL,"
           " real_name TEXT NOT NULL DEFAULT '', location TEXT NOT NULL DEFAULT '', website TEXT NOT NULL DEFAULT '',"
           " email TEXT NOT NULL DEFAULT '', avatar TEXT NOT NULL DEFAULT '', registered TEXT NOT NULL,"
           " message TEXT NOT NULL DEFAULT '', guild TEXT NOT NULL DEFAULT '', guild_rank INTEGER NOT NULL DEFAULT 0,"
           " level INTEGER NOT NULL DEFAULT 0, points BIGINT NOT NULL DEFAULT 0)",
           "CREATE TABLE bans (name_key TEXT PRIMARY KEY, name TEXT NOT NULL, banned_by TEXT NOT NULL,"
           " banned_at TEXT NOT NULL)",
           "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
           "CREATE TABLE rooms (position INTEGER PRIMARY KEY, name TEXT NOT NULL, topic TEXT NOT NULL,"
           " title TEXT NOT NULL, game TEXT NOT NULL, capacity INTEGER NOT NULL)",
           "CREATE TABLE games (position INTEGER PRIMARY KEY, name TEXT NOT NULL)",
           "CREATE TABLE buddies (owner_key TEXT NOT NULL, buddy_key TEXT NOT NULL,"
           " PRIMARY KEY (owner_key, buddy_key))",
           "INSERT INTO settings VALUES ('motd', 'Welcome to the Vintrel lobby. Be kind, have fun.')",
           "INSERT INTO rooms VALUES (0, 'main', 'Talk about anything', 'Main Lobby', 'Chat', 100)",
           "INSERT INTO rooms VALUES (1, 'newcomers', 'Questions welcome', 'Newcomers', 'Chat', 50)",
           "INSERT INTO rooms VALUES (2, 'tournaments', 'Find an opponent', 'Tournaments', 'Strategy', 16)",
           "INSERT INTO games VALUES (0, 'Chess')",
           "INSERT INTO games VALUES (1, 'Checkers')",
           "INSERT INTO games VALUES (2, 'Backgammon')",
           "INSERT INTO games VALUES (3, 'Go')",
       }},
      // Several servers sharing one database: which of them is alive, who
      // is online on which, and bus messages too big to notify.
      {2,
       {
           "CREATE TABLE lobby_servers (id TEXT PRIMARY KEY, beat_ms BIGINT NOT NULL)",
           "CREATE TABLE online (name_key TEXT PRIMARY KEY, name TEXT NOT NULL, server_id TEXT NOT NULL,"
           " player_index INTEGER NOT NULL UNIQUE, since_ms BIGINT NOT NULL, away INTEGER NOT NULL DEFAULT 0,"
           " away_reason TEXT NOT NULL DEFAULT '')",
           "CREATE INDEX online_by_server ON online (server_id)",
           "CREATE TABLE bus_messages (id {id}, payload TEXT NOT NULL, sent_ms BIGINT NOT NULL)",
       }},
      // Each server is judged by its own beat: servers with different
      // settings share one database.
      {3,
       {
           "ALTER TABLE lobby_servers ADD COLUMN heartbeat_ms BIGINT NOT NULL DEFAULT 5000",
       }},
      // The lines the lobby and its rooms saw, for those who come later.
      {4,
       {
           "CREATE TABLE chat_history (id {id}, room_key TEXT NOT NULL, sent_ms BIGINT NOT NULL,"
           " line TEXT NOT NULL, colour INTEGER NOT NULL, author_key TEXT NOT NULL)",
           "CREATE INDEX chat_history_by_room ON chat_history (room_key, id)",
           "CREATE INDEX chat_history_by_author ON chat_history (author_key)",
           "CREATE INDEX chat_history_by_age ON chat_history (sent_ms)",
       }},
      // Rooms players join: a temporary room is its maker's and closes when
      // its last member leaves; who is in which room, lobby-wide, as
      // presence is.
      {5,
       {
           "ALTER TABLE rooms ADD COLUMN owner_key TEXT NOT NULL DEFAULT ''",
           "CREATE UNIQUE INDEX rooms_by_key ON rooms (lower(name))",
           "CREATE TABLE room_members (id {id}, room_key TEXT NOT NULL, name_key TEXT NOT NULL, name TEXT NOT NULL,"
           " server_id TEXT NOT NULL, UNIQUE (room_key, name_key))",
           "CREATE INDEX room_members_by_name ON room_members (name_key)",
       }},
      // Restarts: the tokens that let a player back in on any server, and
      // which database session of each server listens to the bus, so a
      // message is known to have missed a server that is not listening.
      {6,
       {
           "CREATE TABLE resume_tokens (token_hash TEXT PRIMARY KEY, name_key TEXT NOT NULL,"
           " expires_ms BIGINT NOT NULL)",
           "ALTER TABLE lobby_servers ADD COLUMN listen_pid INTEGER",
       }},
      // Every index below `lowest` is taken: a login looks for a free one
      // from there, not through the whole lobby.
      {7,
       {
           "CREATE TABLE online_floor (lowest INTEGER NOT NULL)",
           "INSERT INTO online_floor VALUES (1)",
       }},
  };
  return migrations;
}

QString Dialect(QString statement, Backend backend) {
  const bool pg = backend == Backend::Postgres;
  return statement
      .replace(QStringLiteral("{id}"),
               pg ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"))
      .replace(QStringLiteral("{now_ms}"),
               pg ? QStringLiteral("(EXTRACT(EPOCH FROM clock_timestamp()) * 1000)::BIGINT")
                  : QStringLiteral("CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)"));
}

}  // namespace lobbyd
