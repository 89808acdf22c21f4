#pragma once

#include "server/ServerConfig.h"
#include "server/cluster/Cluster.h"
#include "server/cluster/Delivery.h"
#include "server/guard/GuessThrottle.h"
#include "server/guard/HashQueue.h"
#include "server/lobby/Lobby.h"
#include "server/net/Listener.h"
#include "server/net/Traffic.h"
#include "server/ops/Counters.h"
#include "server/ops/HealthAndMetrics.h"
#include "server/ops/Log.h"
#include "server/protocol/Context.h"
#include "server/protocol/Messages.h"
#include "server/store/Accounts.h"
#include "server/store/ChatHistory.h"
#include "server/store/Database.h"
#include "server/store/LobbyData.h"
#include "server/store/PasswordHasher.h"
#include "server/store/ResumeTokens.h"
#include "server/store/StoreLink.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

namespace lobbyd {

// The lobby server: listens on one address and port, keeps every
// connection's session, and hands each message to its handler with the
// request context it makes of its parts. Every limit's state is this
// server's own.
class Server : public QObject, public SessionControl, public ServerReadings {
  Q_OBJECT

 public:
  explicit Server(ServerConfig config, QObject* parent = nullptr);
  ~Server() override;

  // Opens the database and starts listening; port 0 picks a free one.
  bool start(const QHostAddress& address, quint16 port, QString* error);
  quint16 port() const { return listener_.port(); }

  // Accepting logins, not draining, and the database answers.
  bool ready() override;
  MetricsSnapshot metrics() override;
  // Stops accepting and says 503 at once; after the first phase tells the
  // players that took restart when to come back (with a token to come back
  // with), the others `alert`, and closes. drained() follows once the last
  // connection has closed.
  void drain(const QString& alert);
  // How long a drain takes at most before every connection is closing.
  int drainMs() const { return config_.drainListenerClosedMs + config_.restartCloseGraceMs; }
  bool draining() const { return draining_; }
  LoginCounts& logins() { return logins_; }

  const ServerConfig& config() const { return config_; }
  // The certificate and key for connections from now on; those open keep
  // theirs.
  void useTls(const QSslConfiguration& tls) { config_.tls = tls; }
  qint64 now() const { return config_.clock->nowMs(); }
  Lobby& lobby() { return lobby_; }
  // Refused newcomers still being told why.
  int refusalsUnderWay() const { return refusing_; }
  // Everyone online in the whole lobby, on this server or another.
  Cluster& cluster() { return *cluster_; }
  Accounts& accounts() { return accounts_; }
  LobbyData& lobbyData() { return lobbyData_; }
  PasswordHasher& hasher() { return hasher_; }
  Log& log() { return log_; }
  // The database connection and its way back after a loss.
  StoreLink& storeLink() { return storeLink_; }
  // False while the database cannot be reached.
  bool storeUp() const { return storeLink_.up(); }
  // False while logins must be refused: the database cannot be reached, or
  // this server lost touch with the others.
  bool acceptingLogins() const override { return storeUp() && cluster_->acceptingLogins(); }
  bool mayCreateAccount(const QString& address) override;
  void creationNotAttempted(const QString& address) override;

  Cluster::Claim logIn(Session& session, const Account& account) override;
  // Stores the account's staff level and gives it to their session, on
  // whichever server it is; false when it could not be stored.
  bool setLevel(const QString& name, int level) { return context_.setLevel(name, level); }
  // The player list goes to everyone online, once for a burst of changes:
  // the whole list, or to those who took the feature what changed.
  void scheduleOnlineList();
  void sendOnlineListNow();
  // A room's number of players changed: it goes out with the others of the
  // next moment, at most once per room per delay.
  void roomCountDue(const QString& roomKey);
  void sendRoomCountsNow();
  bool onlineListDue() const override { return onlineListTimer_.isActive(); }
  void logOut(Session& session, const QString& why) override;
  void endSession(Session& session, const QString& alert) override;

  // Gives every player here the staff level the store has for them. Runs
  // on a timer; tests call it.
  void refreshLevels();
  void pruneHistory(qint64 nowMs);

  // Closes what has waited too long, starts password jobs whose wait is
  // over, writes log summaries, resumes accepting. Runs on a timer; tests
  // that move a fake clock call it.
  void housekeeping();

 signals:
  void drained();

 private:
  void sendPlayersAway();
  void closeAfterRestart();
  void accept(qintptr descriptor);
  void admit(QTcpSocket* socket, const std::optional<QPair<QHostAddress, quint16>>& client);
  void admit(Connection* connection);
  void acceptPaused(const QString& reason);
  struct Refusal {
    RefusalCounts::Reason reason;
    QString text;  // what the client is told
  };
  std::optional<Refusal> refusal(const QString& address) const;
  void makeRoomFor(const QString& address);
  void closeSilentGuestsUnderPressure(qint64 nowMs);
  void dispatch(Connection* connection, const QStringList& fields);
  void forget(Connection* connection, const QString& reason);
  void received(const BusMessage& message);
  void sessionsLost(const QStringList& nameKeys);
  void clientLog(const Session& session, const QString& kind, const QString& event) {
    context_.clientLog(session, kind, event);
  }

  ServerConfig config_;
  std::shared_ptr<const Clock> clock_;
  Log log_;
  Database db_;
  StoreLink storeLink_;
  Accounts accounts_;
  LobbyData lobbyData_;
  ChatHistory history_{db_};
  ResumeTokens resumeTokens_;
  Lobby lobby_;
  Delivery delivery_;
  std::unique_ptr<Cluster> cluster_;
  Listener listener_;
  QTimer onlineListTimer_;
  QList<Out::OnlineEntry> listed_;  // the list as last sent
  QTimer roomCountTimer_;
  QSet<QString> roomCountsDue_;  // room keys
  QTimer housekeepingTimer_;
  QTimer levelTimer_;
  qint64 nextHistoryPruneMs_ = 0;
  // At most this many connections at once: the configured limit, or what
  // the file descriptor limit leaves room for.
  int connectionLimit_;
  qint64 resumeAcceptingAtMs_ = -1;  // -1: accepting
  bool logOpen_ = true;
  QString logError_;  // why the log file could not be opened
  bool started_ = false;
  bool draining_ = false;
  bool sentAway_ = false;  // the drain's second phase has begun
  QString drainAlert_;
  LoginCounts logins_;
  RefusalCounts refusals_;
  int refusing_ = 0;  // refused newcomers not yet closed
  quint64 linesUndelivered_ = 0;
  Traffic traffic_;
  GuessThrottle guesses_;
  QHash<QString, FloodLimit> creations_;  // by address
  HashQueue hashQueue_;
  // Next to last: its jobs finish before the rest goes.
  PasswordHasher hasher_;
  Context context_;  // references to the parts above
};

}  // namespace lobbyd
