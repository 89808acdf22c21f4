#include "server/Server.h"

#include "server/net/Connection.h"
#include "server/protocol/Dispatch.h"

#include <QTcpSocket>

namespace lobbyd {

using namespace Qt::StringLiterals;

Server::Server(ServerConfig config, QObject* parent)
    : QObject(parent),
      config_(std::move(config)),
      log_(config_.logSink),
      accounts_(db_),
      lobbyData_(db_),
      lobby_(config_.maxConnections),
      hasher_(config_.hashCost, config_.hashThreads) {
  connect(&listener_, &QTcpServer::newConnection, this, &Server::accept);
  onlineListTimer_.setSingleShot(true);
  onlineListTimer_.setInterval(config_.onlineListDelayMs);
  connect(&onlineListTimer_, &QTimer::timeout, this, &Server::sendOnlineList);
}

Server::~Server() { listener_.close(); }

bool Server::start(const QHostAddress& address, quint16 port, QString* error) {
  if (!db_.open(config_.databasePath, error)) return false;
  if (!listener_.listen(address, port)) {
    if (error) *error = listener_.errorString();
    return false;
  }
  log_.write(u"listening on %1:%2"_s.arg(address.toString()).arg(listener_.serverPort()));
  return true;
}

void Server::accept() {
  while (QTcpSocket* socket = listener_.nextPendingConnection()) {
    auto* connection = new Connection(socket, config_.limits, this);
    if (lobby_.connectionCount() >= config_.maxConnections) {
      connection->send(Out::AlertMsg(u"The lobby is full. Please try again later."));
      connection->closeAfterSending();
      connect(connection, &Connection::closed, connection, &QObject::deleteLater);
      continue;
    }
    lobby_.add(connection, config_.chatFlood);
    connect(connection, &Connection::messageReceived, this,
            [this, connection](const QStringList& fields) { dispatch(connection, fields); });
    connect(connection, &Connection::closed, this,
            [this, connection](const QString& reason) { forget(connection, reason); });
  }
}

void Server::dispatch(Connection* connection, const QStringList& fields) {
  if (Session* session = lobby_.find(connection)) Dispatch(*this, *session, fields);
}

void Server::forget(Connection* connection, const QString& reason) {
  if (Session* session = lobby_.find(connection)) logOut(*session, reason);
  lobby_.remove(connection);
  connection->deleteLater();
}

void Server::notice(Session& session, const QString& text, Out::Colour colour) {
  session.connection->send(Out::ChatLine(Out::Chat::Say, text, colour));
}

void Server::scheduleOnlineList() {
  if (!onlineListTimer_.isActive()) onlineListTimer_.start();
}

void Server::sendOnlineList() {
  QList<Out::OnlineEntry> players;
  for (const Session* s : lobby_.online()) players.append({s->name, s->index});
  lobby_.sendToOnline(Out::OnlineList(players));
}

void Server::endSession(Session& session, const QString& alert) {
  session.connection->send(Out::AlertMsg(alert));
  logOut(session, u"session ended"_s);
  session.connection->closeAfterSending();
}

void Server::logOut(Session& session, const QString& why) {
  if (!session.loggedIn()) return;
  log_.write(u"logout %1 (%2)"_s.arg(session.name, why));
  lobby_.logOut(session);
  scheduleOnlineList();
}

}  // namespace lobbyd
