#pragma once

#include "server/cluster/Cluster.h"
#include "server/lobby/Lobby.h"

namespace lobbyd {

// One server is the whole lobby: its own sessions are everyone online, and
// there is nobody to tell.
class LocalCluster : public Cluster {
 public:
  LocalCluster(const Lobby& lobby, Database& db, QObject* parent = nullptr)
      : Cluster(parent), lobby_(lobby), db_(db), history_(db) {}

  Claim claim(const QString& name, int* index) override;
  void release(const QString&) override {}
  void setAway(const QString&, bool, const QString&) override {}
  QList<OnlinePlayer> players() override;
  std::optional<OnlinePlayer> player(QStringView name) override;
  std::optional<rooms::Join> joinRoom(const QString& roomKey, const QString& name, std::optional<int> capacity,
                                      const rooms::Limits& limits) override;
  int leaveRoom(const QString& roomKey, const QString&) override;
  QStringList roomMembers(const QString& roomKey) override;
  QHash<QString, int> roomCounts() override { return lobby_.rooms().counts(); }
  void dropRoom(const QString&) override {}
  void publish(const BusMessage&, Undelivered) override {}
  // Kept at once: nobody else is waiting for it.
  void keep(const BusMessage& message, Kept done) override;

 private:
  const Lobby& lobby_;
  Database& db_;
  ChatHistory history_;
};

}  // namespace lobbyd
