#pragma once

#include "server/store/Database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lobbyd {

struct Room {
  QString name;
  QString topic;
  QString title;  // what the room list shows
  QString game;
  int capacity = 0;
  // The name key of the player whose temporary room it is; empty for a
  // lasting room.
  QString ownerKey;
  bool temporary() const { return !ownerKey.isEmpty(); }
};

struct Ban {
  QString name;
  QString bannedBy;
  QDateTime bannedAt;
};

// The lobby's own data: bans, the message of the day, rooms and games.
class LobbyData {
 public:
  explicit LobbyData(Database& db) : db_(db) {}

  // Nothing when the check itself failed: the caller refuses, never admits.
  std::optional<bool> isBanned(QStringView name);
  bool ban(const QString& name, const QString& bannedBy, const QDateTime& at);
  QList<Ban> bans();
  // The number of bans removed, or -1 when the change failed.
  int clearBans();

  QString motd();
  bool setMotd(const QString& text);

  QList<Room> rooms();
  // The room of that name, in any case; nothing when there is none or the
  // store could not say (`failed` tells which).
  std::optional<Room> room(QStringView name, bool* failed = nullptr);
  std::optional<Room> roomOwnedBy(QStringView playerName);
  enum class Made { Yes, Exists, Failed };
  // At the end of the list.
  Made makeRoom(const Room& room);
  // True when this call removed it: servers closing one room at once tell
  // of it once.
  bool closeRoom(QStringView name);
  QStringList games();

 private:
  Database& db_;
};

}  // namespace lobbyd
