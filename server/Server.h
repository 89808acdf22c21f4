#pragma once

#include "server/Delivery.h"
#include "server/Log.h"
#include "server/ServerConfig.h"
#include "server/cluster/Cluster.h"
#include "server/guard/GuessThrottle.h"
#include "server/guard/HashQueue.h"
#include "server/lobby/Lobby.h"
#include "server/net/Listener.h"
#include "server/net/Traffic.h"
#include "server/ops/Counters.h"
#include "server/protocol/Messages.h"
#include "server/store/Accounts.h"
#include "server/store/Database.h"
#include "server/store/LobbyData.h"
#include "server/store/PasswordHasher.h"
#include "server/store/StoreLink.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

namespace lobbyd {

// The lobby server: listens on one address and port, keeps every
// connection's session, and hands each message to its handler. Handlers
// reach the lobby, the stores, the hasher and the limits through it. Every
// limit's state is this server's own.
class Server : public QObject {
  Q_OBJECT

 public:
  explicit Server(ServerConfig config, QObject* parent = nullptr);
  ~Server() override;

  // Opens the database and starts listening; port 0 picks a free one.
  bool start(const QHostAddress& address, quint16 port, QString* error);
  quint16 port() const { return listener_.port(); }
  // At most this many connections at once: the configured limit, or what
  // the file descriptor limit leaves room for.
  int connectionLimit() const { return connectionLimit_; }

  // Accepting logins, not draining, and the database answers.
  bool ready();
  // Stops accepting, tells every connection `alert` and ends its session;
  // drained() follows once the last connection has closed.
  void drain(const QString& alert);
  bool draining() const { return draining_; }
  LoginCounts& logins() { return logins_; }
  const Traffic& traffic() const { return traffic_; }

  const ServerConfig& config() const { return config_; }
  qint64 now() const { return config_.clock->nowMs(); }
  Lobby& lobby() { return lobby_; }
  // Everyone online in the whole lobby, on this server or another.
  Cluster& cluster() { return *cluster_; }
  Accounts& accounts() { return accounts_; }
  LobbyData& lobbyData() { return lobbyData_; }
  PasswordHasher& hasher() { return hasher_; }
  HashQueue& hashQueue() { return hashQueue_; }
  GuessThrottle& guesses() { return guesses_; }
  Log& log() { return log_; }
  // The database connection and its way back after a loss.
  StoreLink& storeLink() { return storeLink_; }
  // A log line that a client's request caused: summarised when it repeats.
  void clientLog(const Session& session, const QString& kind, const QString& event);
  // False while the database cannot be reached.
  bool storeUp() const { return storeLink_.up(); }
  // False while logins must be refused: the database cannot be reached, or
  // this server lost touch with the others.
  bool acceptingLogins() const { return storeUp() && cluster_->acceptingLogins(); }
  // One more account creation from this address; false past the limit.
  bool mayCreateAccount(const QString& address);

  // A chat line only this session sees.
  void notice(Session& session, const QString& text, Out::Colour colour = Out::Colour::Notice);
  // To every player, every staff member, or one player, on this server and
  // the others. The sender, when given, is told if it could not reach the
  // other servers.
  using Sent = Delivery::Sent;
  void toEveryone(const QByteArray& message, const Session* from = nullptr);
  void toStaff(const QByteArray& message, const Session* from = nullptr);
  Sent toPlayer(const QString& name, const QByteArray& message, const Session* from = nullptr);
  // Tells the player why and ends their session, wherever it is, whether
  // or not this server's list has them; false when it did not.
  bool endSessionOf(const QString& name, const QString& alert, const Session* from = nullptr);

  // Puts the session online lobby-wide, with the account's staff level.
  Cluster::Claim logIn(Session& session, const Account& account);
  // Stores the account's staff level and gives it to their session, on
  // whichever server it is; false when it could not be stored. The sender,
  // when given, is told if the other servers could not be reached.
  bool setLevel(const QString& name, int level, const Session* from = nullptr);
  // A player came, went or changed: new player and buddy lists, here and
  // on the other servers.
  void announce(const QString& name);
  // The player list goes to everyone online, once for a burst of changes:
  // the whole list, or to those who took the feature what changed.
  void scheduleOnlineList();
  void sendOnlineListNow();
  // What a burst has made due goes out now, not after this.
  void sendOnlineListIfDue() {
    if (onlineListTimer_.isActive()) sendOnlineListNow();
  }
  // Takes an online session off the player list; the connection stays.
  void logOut(Session& session, const QString& why);
  // Tells the session why, logs it out and closes its connection.
  void endSession(Session& session, const QString& alert);

  // Closes what has waited too long, starts password jobs whose wait is
  // over, writes log summaries, resumes accepting. Runs on a timer; tests
  // that move a fake clock call it.
  void housekeeping();

 signals:
  void drained();

 private:
  void accept(qintptr descriptor);
  void acceptPaused(const QString& reason);
  std::optional<QString> refusal(const QString& address) const;
  void makeRoomFor(const QString& address);
  void dispatch(Connection* connection, const QStringList& fields);
  void forget(Connection* connection, const QString& reason);
  void received(const BusMessage& message);
  void sessionsLost(const QStringList& nameKeys);

  ServerConfig config_;
  std::shared_ptr<const Clock> clock_;
  Log log_;
  Database db_;
  StoreLink storeLink_;
  Accounts accounts_;
  LobbyData lobbyData_;
  Lobby lobby_;
  Delivery delivery_;
  std::unique_ptr<Cluster> cluster_;
  Listener listener_;
  QTimer onlineListTimer_;
  QList<Out::OnlineEntry> listed_;  // the list as last sent
  QTimer housekeepingTimer_;
  int connectionLimit_;
  qint64 resumeAcceptingAtMs_ = -1;  // -1: accepting
  bool started_ = false;
  bool draining_ = false;
  LoginCounts logins_;
  Traffic traffic_;
  GuessThrottle guesses_;
  QHash<QString, FloodLimit> creations_;  // by address
  HashQueue hashQueue_;
  PasswordHasher hasher_;  // last: its jobs finish before the rest goes
};

}  // namespace lobbyd
