#pragma once

#include "server/cluster/Cluster.h"
#include "server/store/ChatHistory.h"
#include "server/store/Database.h"

#include <QSet>
#include <QSqlDriver>
#include <QTimer>

#include <chrono>
#include <functional>

namespace lobbyd {

// Servers sharing one PostgreSQL database are one lobby. Who is online
// where is a row per player; each server beats (writes the time and its own
// beat setting into its row) every `heartbeatMs`, and a server silent for
// four of its own beats is taken for dead: whoever beats next removes its
// players and tells the others. A server that cannot write its beat ends
// its own sessions before that can happen, and takes no logins until it
// writes again, so an account is never online on two servers. Each beat
// also reads the online rows afresh, so a lost notification leaves no
// ghosts. Messages between servers go out as notifications on one channel;
// one too big for a notification is stored as a row and its id notified
// instead.
class SharedCluster : public Cluster {
 public:
  struct Settings {
    int heartbeatMs = 5000;
    // Milliseconds on a steady clock: when a beat was written.
    std::function<qint64()> nowMs = [] {
      return qint64(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
              .count());
    };
  };

  SharedCluster(Database& db, Settings settings, QObject* parent = nullptr);
  // A server that stops cleanly takes its players with it.
  ~SharedCluster() override;

  // Listens, announces this server and clears out dead ones.
  bool start(QString* error);
  // Tells every server of the lobby on this database, from a program that
  // is none of them (the command line's grant); false when it could not.
  static bool tellEveryServer(Database& db, const BusMessage& message);
  // Listens again and beats at once.
  void reconnected() override;
  const QString& id() const { return id_; }
  // How long after its last written beat a server ends its own sessions:
  // half a beat before the others may take it for dead.
  qint64 cutOffAfterMs() const { return qint64(settings_.heartbeatMs) * 7 / 2; }
  bool acceptingLogins() const override { return !cutOff_ && db_.healthy(); }

  Claim claim(const QString& name, int* index) override;
  void release(const QString& name) override;
  void setAway(const QString& name, bool away, const QString& reason) override;
  QList<OnlinePlayer> players() override;
  std::optional<OnlinePlayer> player(QStringView name) override;
  // Queued, and sent together with whatever else this turn of the event
  // loop publishes: one round trip to the database for a burst.
  std::optional<rooms::Join> joinRoom(const QString& roomKey, const QString& name, std::optional<int> capacity,
                                      const rooms::Limits& limits) override;
  int leaveRoom(const QString& roomKey, const QString& name) override;
  QStringList roomMembers(const QString& roomKey) override;
  QHash<QString, int> roomCounts() override;
  void dropRoom(const QString& roomKey) override;
  void publish(const BusMessage& message, Undelivered undelivered) override;
  // Queued likewise: the batch's lines are kept in the transaction that
  // notifies it, so a line is kept exactly when the others hear of it.
  void keep(const BusMessage& message, Kept done) override;
  double busLagSeconds() const override { return lastLagMs_ / 1000.0; }
  void finishPublishing() override { flush(); }

  // Beats, removes the players of servers that stopped beating, notices
  // when this server's own players were removed and when the list changed
  // unannounced; past the time without a written beat, ends this server's
  // sessions. Runs on a timer; tests that move a fake clock call it.
  void beat();

 private:
  struct Outgoing {
    QString text;  // empty for a line to keep: it has no id yet
    Undelivered undelivered;
    std::optional<BusMessage> kept;
    Kept done;
  };

  std::optional<int> insertClaim(const QString& name, bool* taken);
  // Deletes the rows of `online` that `where` picks; the query returns their names.
  QSqlQuery& removeOnline(const QString& where, std::initializer_list<QVariant> values);
  QStringList sweep();
  void cutOff();
  void rejoin();
  void checkHeld();
  void refresh(const QStringList& announced);
  void flush();
  void noteListening();
  // The notification's text for the message, or the stored row's id when
  // it is too big for one; nothing when it could not be stored.
  std::optional<QString> payload(const BusMessage& message);
  bool notify(const QList<Outgoing>& batch);
  void notified(const QString& channel, QSqlDriver::NotificationSource source, const QVariant& payload);
  void deliver(const QString& text);

  Database& db_;
  ChatHistory history_{db_};
  Settings settings_;
  QString id_;
  QTimer beatTimer_;
  QTimer cutOffTimer_;
  QTimer flushTimer_;
  qint64 cutOffAtMs_ = 0;
  bool cutOff_ = false;
  QList<Outgoing> outgoing_;
  quint64 sent_ = 0;
  QSet<QString> mine_;  // name keys claimed here
  // Names this server changed itself since the last beat: it said so.
  QSet<QString> ownChanges_;
  // Names whose change a beat found and no message has told of yet: they
  // are told at the next beat unless a message comes first.
  QSet<QString> unannounced_;
  QList<OnlinePlayer> cache_;
  bool stale_ = true;
  qint64 lastLagMs_ = 0;
};

}  // namespace lobbyd
