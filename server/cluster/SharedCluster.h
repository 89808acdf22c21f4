#pragma once

#include "server/cluster/Cluster.h"
#include "server/store/Database.h"

#include <QSet>
#include <QSqlDriver>
#include <QTimer>

namespace lobbyd {

// Servers sharing one PostgreSQL database are one lobby. Who is online
// where is a row per player; each server beats (writes the time into its
// own row) every `heartbeatMs`, and a server silent for four beats is taken
// for dead: whoever beats next removes its players. Messages between
// servers go out as notifications on one channel; one too big for a
// notification is stored as a row and its id notified instead.
class SharedCluster : public Cluster {
 public:
  struct Settings {
    int heartbeatMs = 5000;
  };

  SharedCluster(Database& db, Settings settings, QObject* parent = nullptr);
  // A server that stops cleanly takes its players with it.
  ~SharedCluster() override;

  // Listens, announces this server and clears out dead ones.
  bool start(QString* error);
  const QString& id() const { return id_; }

  Claim claim(const QString& name, int* index) override;
  void release(const QString& name) override;
  void setAway(const QString& name, bool away, const QString& reason) override;
  QList<OnlinePlayer> players() override;
  std::optional<OnlinePlayer> player(QStringView name) override;
  // Queued, and sent together with whatever else this turn of the event
  // loop publishes: one round trip to the database for a burst.
  void publish(const BusMessage& message) override;
  double busLagSeconds() const override { return lastLagMs_ / 1000.0; }

  // Beats, removes the players of servers that stopped beating, notices
  // when this server's own players were removed. Runs on a timer.
  void beat();

 private:
  std::optional<int> insertClaim(const QString& name, bool* taken);
  QStringList sweep();
  void flush();
  void notified(const QString& channel, QSqlDriver::NotificationSource source, const QVariant& payload);
  void deliver(const QString& text);

  Database& db_;
  Settings settings_;
  QString id_;
  QTimer beatTimer_;
  QTimer flushTimer_;
  QStringList outgoing_;
  quint64 sent_ = 0;
  QSet<QString> mine_;  // name keys claimed here
  QList<OnlinePlayer> cache_;
  bool stale_ = true;
  qint64 lastLagMs_ = 0;
};

}  // namespace lobbyd
