#include "server/Server.h"

#include "server/net/Connection.h"
#include "server/net/Descriptors.h"
#include "server/protocol/Buddies.h"
#include "server/protocol/Dispatch.h"

#include <QTcpSocket>

#include <unistd.h>

#include <algorithm>

namespace lobbyd {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMaxBacklog = 4096;  // the kernel's usual somaxconn

}  // namespace

Server::Server(ServerConfig config, QObject* parent)
    : QObject(parent),
      config_(std::move(config)),
      clock_(config_.clock),
      log_(config_.logSink, config_.logRepeats),
      db_([this](const QString& error) { log_.write(error); }),
      accounts_(db_),
      lobbyData_(db_),
      lobby_(config_.maxConnections),
      connectionLimit_(config_.maxConnections),
      guesses_(config_.guesses),
      hashQueue_(*clock_, config_.hashThreads, config_.maxPendingHashes, config_.maxPendingHashesPerAddress),
      hasher_(config_.hashCost, config_.hashThreads) {
  connect(&listener_, &Listener::accepted, this, &Server::accept);
  connect(&listener_, &Listener::outOfResources, this, &Server::acceptPaused);
  onlineListTimer_.setSingleShot(true);
  onlineListTimer_.setInterval(config_.onlineListDelayMs);
  connect(&onlineListTimer_, &QTimer::timeout, this, &Server::sendOnlineList);
  housekeepingTimer_.setInterval(config_.housekeepingMs);
  connect(&housekeepingTimer_, &QTimer::timeout, this, &Server::housekeeping);
}

Server::~Server() = default;

bool Server::start(const QHostAddress& address, quint16 port, QString* error) {
  if (!db_.open(config_.databasePath, error)) return false;
  connectionLimit_ = FitConnections(config_.maxConnections, RaiseDescriptorLimit());
  if (connectionLimit_ < config_.maxConnections)
    log_.write(u"only %1 connections fit in the file descriptor limit"_s.arg(connectionLimit_));
  // A burst of connects waits in the backlog instead of losing its SYNs.
  if (!listener_.listen(address, port, std::min(connectionLimit_, kMaxBacklog), error)) return false;
  housekeepingTimer_.start();
  log_.write(u"listening on %1:%2"_s.arg(address.toString()).arg(listener_.port()));
  return true;
}

std::optional<QString> Server::refusal(const QString& address) const {
  if (lobby_.connectionCount() >= connectionLimit_) return u"The lobby is full. Please try again later."_s;
  if (lobby_.guestsFrom(address) >= config_.maxGuestsPerAddress)
    return u"Too many connections from your address are waiting to log in. Please try again later."_s;
  if (lobby_.guestCount() >= config_.maxGuests) return u"The server is busy. Please try again in a moment."_s;
  return std::nullopt;
}

void Server::accept(qintptr descriptor) {
  auto* socket = new QTcpSocket;
  if (!socket->setSocketDescriptor(descriptor)) {
    ::close(int(descriptor));
    delete socket;
    return;
  }
  auto* connection = new Connection(socket, config_.limits, *clock_, this);
  if (const std::optional<QString> refused = refusal(connection->address())) {
    log_.fromClient(connection->address(), u"connection refused"_s,
                    u"connection refused from %1: %2"_s.arg(connection->peer(), *refused), now());
    connection->send(Out::AlertMsg(*refused));
    connection->closeAfterSending();
    connect(connection, &Connection::closed, connection, &QObject::deleteLater);
    return;
  }
  lobby_.add(connection, connection->address(), {config_.requests, config_.chatFlood}, now());
  connect(connection, &Connection::messageReceived, this,
          [this, connection](const QStringList& fields) { dispatch(connection, fields); });
  connect(connection, &Connection::closed, this,
          [this, connection](const QString& reason) { forget(connection, reason); });
}

// Out of descriptors: the waiting connects stay in the backlog until some
// are free again, and the server does not spin meanwhile.
void Server::acceptPaused(const QString& reason) {
  log_.write(u"accepting paused for %1 ms: %2"_s.arg(config_.acceptPauseMs).arg(reason));
  resumeAcceptingAtMs_ = now() + config_.acceptPauseMs;
}

void Server::housekeeping() {
  const qint64 t = now();
  for (Session* s : lobby_.sessions()) {
    Connection& c = *s->connection;
    if (!c.isOpen()) continue;
    if (c.stalled(t)) {
      clientLog(*s, u"closed"_s, u"closed %1: a message left unfinished"_s.arg(c.peer()));
      c.abort(u"message left unfinished"_s);
    } else if (!s->loggedIn() && t - c.openedAtMs() >= config_.loginTimeoutMs) {
      clientLog(*s, u"closed"_s, u"closed %1: no login in time"_s.arg(c.peer()));
      c.abort(u"no login in time"_s);
    }
  }
  hashQueue_.pump();
  guesses_.prune(t);
  creations_.removeIf([t](auto it) { return it.value().fullAt(t); });
  log_.flush(t);
  if (resumeAcceptingAtMs_ >= 0 && t >= resumeAcceptingAtMs_) {
    resumeAcceptingAtMs_ = -1;
    listener_.resume();
  }
}

void Server::clientLog(const Session& session, const QString& kind, const QString& event) {
  log_.fromClient(session.address, kind, event, now());
}

bool Server::mayCreateAccount(const QString& address) {
  auto it = creations_.find(address);
  if (it == creations_.end()) it = creations_.insert(address, FloodLimit(config_.creationsPerAddress, now()));
  return it->take(now());
}

void Server::dispatch(Connection* connection, const QStringList& fields) {
  if (Session* session = lobby_.find(connection)) Dispatch(*this, *session, fields);
}

void Server::forget(Connection* connection, const QString& reason) {
  hashQueue_.drop(connection);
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
  const QString name = session.name;
  log_.write(u"logout %1 (%2)"_s.arg(name, why));
  lobby_.logOut(session);
  scheduleOnlineList();
  TellBuddyOwners(*this, name);
}

}  // namespace lobbyd
