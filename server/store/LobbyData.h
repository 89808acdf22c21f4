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
  QStringList games();

 private:
  Database& db_;
};

}  // namespace lobbyd
