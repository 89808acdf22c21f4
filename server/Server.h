#pragma once

#include "server/Log.h"
#include "server/ServerConfig.h"
#include "server/lobby/Lobby.h"
#include "server/protocol/Messages.h"
#include "server/store/Accounts.h"
#include "server/store/Database.h"
#include "server/store/LobbyData.h"
#include "server/store/PasswordHasher.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTimer>

namespace lobbyd {

// The lobby server: listens on one address and port, keeps every
// connection's session, and hands each message to its handler. Handlers
// reach the lobby, the stores and the hasher through it.
class Server : public QObject {
  Q_OBJECT

 public:
  explicit Server(ServerConfig config, QObject* parent = nullptr);
  ~Server() override;

  // Opens the database and starts listening; port 0 picks a free one.
  bool start(const QHostAddress& address, quint16 port, QString* error);
  quint16 port() const { return listener_.serverPort(); }

  const ServerConfig& config() const { return config_; }
  Lobby& lobby() { return lobby_; }
  Accounts& accounts() { return accounts_; }
  LobbyData& lobbyData() { return lobbyData_; }
  PasswordHasher& hasher() { return hasher_; }
  const Log& log() const { return log_; }

  // A chat line only this session sees.
  void notice(Session& session, const QString& text, Out::Colour colour = Out::Colour::Notice);
  // The player list goes to everyone online, once for a burst of changes.
  void scheduleOnlineList();
  // Takes an online session off the player list; the connection stays.
  void logOut(Session& session, const QString& why);
  // Tells the session why, logs it out and closes its connection.
  void endSession(Session& session, const QString& alert);

 private:
  void accept();
  void dispatch(Connection* connection, const QStringList& fields);
  void forget(Connection* connection, const QString& reason);
  void sendOnlineList();

  ServerConfig config_;
  Log log_;
  Database db_;
  Accounts accounts_;
  LobbyData lobbyData_;
  Lobby lobby_;
  QTcpServer listener_;
  QTimer onlineListTimer_;
  PasswordHasher hasher_;  // last: its jobs finish before the rest goes
};

}  // namespace lobbyd
