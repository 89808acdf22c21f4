/*
 * Runs the lobby server's life: it opens the log and database, picks a local or shared cluster,
 * listens, and takes each client from bare descriptor to logged-in session and out again. Accepted
 * sockets pass an optional proxy gate, then admission, where the limits turn some away; messages
 * of the rest go through dispatch to the protocol functions, which reach the shared objects
 * through one context. Each closed connection comes back through one cleanup step. Timers gather
 * list and room count updates, refresh staff levels and do the housekeeping. The constructor only
 * wires things together, so start() must succeed before anyone can connect.
 */
#include "server/Server.h"

#include "core/BuildSettings.h"

#include "server/cluster/LocalCluster.h"
#include "server/cluster/SharedCluster.h"
#include "server/net/Connection.h"
#include "server/net/Descriptors.h"
#include "server/net/ProxyGate.h"
#include "server/net/TlsCredentials.h"
#include "server/protocol/Buddies.h"
#include "server/protocol/Dispatch.h"
#include "server/protocol/PlayerChanges.h"
#include "server/protocol/Rooms.h"
#include "server/protocol/StaffCommands.h"

#include <QDateTime>
#include <QSslSocket>

#include <unistd.h>

#include <algorithm>

namespace lobbyd {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMaxBacklog = 4096;            // the kernel's usual somaxconn
constexpr int kHandshakeFailuresLogged = 1;  // per address and log window: a scanner repeats itself

// One change of the player list in both forms, each joined once, whoever gets it.
class ListChangeBytes {
 public:
  explicit ListChangeBytes(const PlayerListChange& change)
      : oneByOne_(ChangeMessages(change, false)),
        batched_(ChangeMessages(change, true)),
        oneByOneBytes_(oneByOne_.join()),
        batchedBytes_(batched_.join()) {}

  // The message count travels with the joined bytes, because one send carries several messages. A
  // difference with no messages sends nothing.
  void sendTo(Session& s) const {
    if (oneByOne_.isEmpty()) return;
    if (s.features.has(protocol::Feature::PlayerBatch))
      s.connection->send(batchedBytes_, int(batched_.size()));
    else
      s.connection->send(oneByOneBytes_, int(oneByOne_.size()));
  }

 private:
  // Members are initialised in the order they are declared, and the joined bytes are made from
  // these lists, so the lists must stay declared first.
  QList<QByteArray> oneByOne_, batched_;
  QByteArray oneByOneBytes_, batchedBytes_;
};

}  // namespace

// Several callbacks given to delivery_ use context_, so nothing may be delivered until
// construction is complete.
Server::Server(ServerConfig config, QObject* parent)
    : QObject(parent),
      config_(std::move(config)),
      clock_(config_.clock),
      log_(config_.logSink, config_.logRepeats),
      db_([this](const QString& error) { log_.write(Severity::Error, error); }, config_.storeOutage),
      storeLink_(db_),
      accounts_(db_),
      lobbyData_(db_),
      resumeTokens_(db_),
      lobby_(config_.maxConnections),
      delivery_(lobby_, {[](const Session& s) { return HasLevel(s, kMonitorLevel); },
                         [this](Session& s, const QString& alert) { endSession(s, alert); },
                         [this](const QString& name) {
                           scheduleOnlineList();
                           TellBuddyOwners(context_, name);
                         },
                         [this](Connection& c) {
                           ++linesUndelivered_;
                           c.send(Out::ChatLine(Out::Chat::Say,
                                                u"Not delivered: the lobby is having trouble. Please try again."_s,
                                                Out::Colour::Error));
                         },
                         [](const BusMessage& m, bool withId) {
                           return Out::KeptChatLine(m.chat, m.name, m.line, withId);
                         },
                         [this](const QString& roomKey) { roomCountDue(roomKey); },
                         [this](const QString& roomKey, const QString& room) {
                           RoomClosedHere(context_, roomKey, room);
                         }}),
      cluster_(std::make_unique<LocalCluster>(lobby_, db_)),
      connectionLimit_(config_.maxConnections),
      guesses_(config_.guesses),
      hashQueue_(*clock_, config_.hashThreads, config_.maxPendingHashes, config_.maxPendingHashesPerAddress),
      hasher_(config_.hashCost, config_.hashThreads),
      context_{{config_.serverName, config_.maxConnections, config_.maxRooms, config_.historyDays > 0,
                config_.historyLines, config_.roomLimits},
               *clock_,
               log_,
               logins_,
               lobby_,
               delivery_,
               {accounts_, lobbyData_, history_, resumeTokens_, storeLink_},
               {hashQueue_, hasher_, guesses_, *this},
               *this} {
  // A constructor cannot return a failure, so the result and its text are kept for start() to
  // report.
  logOpen_ = log_.setOutput(config_.logOutput, &logError_);
  connect(&listener_, &Listener::accepted, this, &Server::accept);
  connect(&listener_, &Listener::outOfResources, this, &Server::acceptPaused);
  onlineListTimer_.setSingleShot(true);
  connect(&onlineListTimer_, &QTimer::timeout, this, &Server::sendOnlineListNow);
  housekeepingTimer_.setInterval(config_.housekeepingMs);
  connect(&housekeepingTimer_, &QTimer::timeout, this, &Server::housekeeping);
  roomCountTimer_.setSingleShot(true);
  roomCountTimer_.setInterval(config_.roomCountDelayMs);
  connect(&roomCountTimer_, &QTimer::timeout, this, &Server::sendRoomCountsNow);
  levelTimer_.setInterval(config_.levelRefreshMs);
  connect(&levelTimer_, &QTimer::timeout, this, &Server::refreshLevels);
  // The server begins on the LocalCluster. Should start() swap in a shared one, delivery_ has to
  // be pointed at it again.
  delivery_.use(*cluster_);
  delivery_.keepLines(config_.historyDays > 0);
  connect(&storeLink_, &StoreLink::lost, this,
          [this] { log_.write(Severity::Error, u"the database cannot be reached; logins wait until it is back"_s); });
  connect(&storeLink_, &StoreLink::restored, this, [this] {
    log_.write(u"the database connection is back"_s);
    cluster_->reconnected();
  });
}

Server::~Server() = default;

// Each step that fails returns false with the reason in *error, so error must not be null. The
// listener opens only after the log, database and cluster are ready, so no client meets a
// half-built server.
bool Server::start(const QHostAddress& address, quint16 port, QString* error) {
  if (!logOpen_) return *error = logError_, false;
  if (!db_.open(config_.databasePath, error)) return false;
  if (db_.backend() == Backend::Postgres) {
    // Held in a local until its own start succeeds; a failure returns with the LocalCluster still
    // in place.
    auto shared = std::make_unique<SharedCluster>(
        db_, SharedCluster::Settings{config_.heartbeatMs, [clock = clock_] { return clock->nowMs(); }});
    if (!shared->start(error)) return false;
    log_.write(u"one lobby with every server on this database; this one is %1"_s.arg(shared->id()));
    // This assignment destroys the LocalCluster that delivery_ still refers to, which is why use()
    // must follow before anything is delivered.
    cluster_ = std::move(shared);
    delivery_.use(*cluster_);
  }
  // The cluster's signals are connected here and not in the constructor, because connections made
  // to the LocalCluster would have vanished with it when it was replaced.
  connect(cluster_.get(), &Cluster::received, this, &Server::received);
  connect(cluster_.get(), &Cluster::sessionsLost, this, &Server::sessionsLost);
  connect(cluster_.get(), &Cluster::playersGone, this, [this](const QStringList& names) {
    log_.write(u"%1 players of a server that stopped beating left the lobby"_s.arg(names.size()));
    scheduleOnlineList();
    for (const QString& name : names) TellBuddyOwners(context_, name);
  });
  connect(cluster_.get(), &Cluster::listChanged, this, [this](const QStringList& names) {
    scheduleOnlineList();
    for (const QString& name : names) TellBuddyOwners(context_, name);
  });
  connect(cluster_.get(), &Cluster::roomSeatsLost, this,
          [this](const QList<RoomSeat>& seats) { RoomSeatsLost(context_, seats); });
  // Nobody is in a room this server kept from its last run: nobody is
  // online through it yet.
  CloseEmptyTemporaryRooms(context_);
  // The descriptor limit is raised first and the connection limit fitted to the result. From here
  // on connectionLimit_, not config_.maxConnections, decides when the lobby is full.
  connectionLimit_ = FitConnections(config_.maxConnections, RaiseDescriptorLimit());
  if (connectionLimit_ < config_.maxConnections)
    log_.write(Severity::Warning, u"only %1 connections fit in the file descriptor limit"_s.arg(connectionLimit_));
  // A burst of connects waits in the backlog instead of losing its SYNs.
  if (!listener_.listen(address, port, std::min(connectionLimit_, kMaxBacklog), error)) return false;
  housekeepingTimer_.start();
  levelTimer_.start();
  // "listening on" comes last: whoever waits for it has the rest already.
  if (config_.tls) {
    log_.write(u"TLS certificate SHA-256 fingerprint %1"_s.arg(Sha256Fingerprint(config_.tls->localCertificate())));
    if (config_.requireTls) log_.write(u"plain connections are refused"_s);
  } else {
    log_.write(u"TLS off (%1): plain connections only"_s.arg(
        config_.noTlsReason.isEmpty() ? u"no certificate given"_s : config_.noTlsReason));
  }
  log_.write(u"listening on %1:%2"_s.arg(address.toString()).arg(listener_.port()));
  // Set last, so ready() cannot answer true before the listener is open.
  started_ = true;
  return true;
}

// The cheap flags are tested first: a server that has not started or is draining answers without a
// query. Otherwise a trivial query proves the database answers at this moment, and the cluster has
// the last word on whether logins are possible.
bool Server::ready() {
  return started_ && !draining_ && db_.run(u"SELECT 1"_s).isActive() && cluster_->acceptingLogins();
}

MetricsSnapshot Server::metrics() {
  MetricsSnapshot s;
  s.guests = lobby_.guestCount();
  s.players = lobby_.onlineCount();
  // Counted over the whole cluster, while players above counts only the sessions on this server.
  // The two room member figures differ in the same way.
  s.lobbyPlayers = int(cluster_->players().size());
  s.loginsOk = logins_.ok;
  s.loginsRefused = logins_.refused;
  s.loginsThrottled = logins_.throttled;
  s.messagesIn = traffic_.messagesIn;
  s.messagesOut = traffic_.messagesOut;
  s.hashQueueDepth = hashQueue_.pending();
  s.busLagSeconds = cluster_->busLagSeconds();
  s.rooms = int(lobbyData_.rooms().size());
  s.roomMembers = lobby_.rooms().memberships();
  for (const int n : cluster_->roomCounts()) s.lobbyRoomMembers += n;
  s.refused = refusals_;
  s.draining = draining_;
  // Each snapshot runs a query for this, so taking one costs a database round trip.
  s.storeUp = db_.run(u"SELECT 1"_s).isActive();
  s.linesUndelivered = linesUndelivered_;
  s.bytesIn = traffic_.bytesIn;
  s.bytesOut = traffic_.bytesOut;
  s.version = QByteArray::number(BuildSettings::kVersionMajor) + '.' + QByteArray::number(BuildSettings::kVersionMinor) +
              '.' + QByteArray::number(BuildSettings::kVersionRevision);
  s.process = ReadProcessStats();
  return s;
}

// The first limit that applies gives the reason and the text. The newcomer is not in the lobby
// yet, so the comparisons use >=: with a limit of 100, the 100th finds 99 and enters, the 101st
// finds 100 and is refused.
std::optional<Server::Refusal> Server::refusal(const QString& address) const {
  using Reason = RefusalCounts::Reason;
  // Let through by the balancer's PROXY header after the players were sent away.
  if (sentAway_) return Refusal{Reason::Draining, drainAlert_};
  if (lobby_.connectionCount() >= connectionLimit_)
    return Refusal{Reason::Full, u"The lobby is full. Please try again later."_s};
  if (lobby_.guestsFrom(address) >= config_.maxGuestsPerAddress)
    return Refusal{Reason::Address,
                   u"Too many connections from your address are waiting to log in. Please try again later."_s};
  if (lobby_.guestCount() >= config_.maxGuests)
    return Refusal{Reason::Busy, u"The server is busy. Please try again in a moment."_s};
  return std::nullopt;
}

void Server::accept(qintptr descriptor) {
  // Neither TLS nor a balancer to hear first: no Qt socket is needed.
  if (!config_.tls && config_.proxyFrom.empty())
    return admit(new Connection(new DescriptorStream(int(descriptor)), config_.limits, *clock_, this));
  QTcpSocket* socket = config_.tls ? new QSslSocket : new QTcpSocket;
  // A socket that did not take the descriptor does not own it, so it has to be closed by hand or
  // it would leak.
  if (!socket->setSocketDescriptor(descriptor)) {
    ::close(int(descriptor));
    delete socket;
    return;
  }
  // Only a trusted balancer's address goes through the gate. Any other peer is admitted under its
  // own address, so it cannot name a different one with a PROXY header.
  if (!config_.proxyFrom.trusts(socket->peerAddress())) return admit(socket, std::nullopt);
  auto* gate = new ProxyGate(socket, config_.proxyHeaderTimeoutMs, this);
  connect(gate, &ProxyGate::passed, this, [this, gate](const QHostAddress& client, quint16 port) {
    // The gate is still emitting this signal, so it may not be deleted directly. Deletion waits
    // for the event loop, which keeps gate->socket() usable on the next line.
    gate->deleteLater();
    admit(gate->socket(), QPair<QHostAddress, quint16>(client, port));
  });
  connect(gate, &ProxyGate::refused, this, [this, gate](const QString& reason) {
    QTcpSocket* held = gate->socket();
    // Read before the abort below, since a closed socket no longer knows its peer.
    const QString balancer = held->peerAddress().toString();
    log_.fromClient(balancer, u"PROXY header refused"_s,
                    u"closed %1:%2: %3"_s.arg(balancer).arg(held->peerPort()).arg(reason), now());
    held->abort();
    gate->deleteLater();
  });
}

// The connection's client is known: the peer itself, or whom its balancer named.
void Server::admit(QTcpSocket* socket, const std::optional<QPair<QHostAddress, quint16>>& client) {
  auto* connection = new Connection(socket, config_.limits, *clock_, this, config_.tls);
  if (client) connection->setClient(client->first, client->second);
  admit(connection);
}

// Failure logging is connected before the limits are checked, so it covers refused connections
// too. Room is made before refusal() runs, so that a place just freed counts for this newcomer.
void Server::admit(Connection* connection) {
  connect(connection, &Connection::handshakeFailed, this, [this, connection](const QString& reason) {
    log_.fromClient(connection->address(), u"TLS handshake failed"_s,
                    u"TLS handshake failed with %1: %2"_s.arg(connection->peer(), reason), now(),
                    kHandshakeFailuresLogged);
  });
  connection->countInto(&traffic_);
  makeRoomFor(connection->address());
  if (const std::optional<Refusal> refused = refusal(connection->address())) {
    refusals_.count(refused->reason);
    log_.fromClient(connection->address(), u"connection refused"_s,
                    u"connection refused from %1: %2"_s.arg(connection->peer(), refused->text), now());
    // Counts refused connections that have not closed yet. With refusalsAtOnce at 2, the first two
    // pass true to refuse() and a third, arriving while both are open, passes false. The closed
    // handler is connected first, so a close during refuse() is still counted down.
    ++refusing_;
    connect(connection, &Connection::closed, this, [this, connection] {
      --refusing_;
      connection->deleteLater();
    });
    connection->refuse(Out::AlertMsg(refused->text), refusing_ <= config_.refusalsAtOnce);
    return;
  }
  lobby_.add(connection, connection->address(), {config_.requests, config_.chatFlood}, now());
  connect(connection, &Connection::messageReceived, this,
          [this, connection](const QStringList& fields) { dispatch(connection, fields); });
  connect(connection, &Connection::closed, this,
          [this, connection](const QString& reason) { forget(connection, reason); });
}

// Every guest place taken: a newcomer takes the place of the guest silent
// the longest, from whichever address, so silent connections cannot keep a
// real user out. An address at its own cap gets no place either way.
void Server::makeRoomFor(const QString& address) {
  if (lobby_.guestCount() < config_.maxGuests || lobby_.guestsFrom(address) >= config_.maxGuestsPerAddress ||
      lobby_.connectionCount() >= connectionLimit_)
    return;
  Session* oldest = lobby_.longestSilentGuest(now(), config_.guestSilenceMs);
  if (!oldest) return;
  Connection* gone = oldest->connection;
  clientLog(*oldest, u"made room"_s, u"closed %1, silent the longest, to make room for a newcomer"_s.arg(gone->peer()));
  // A hash still queued for this guest must not outlive its session. The session leaves the lobby
  // before the connection has finished closing, so the place is free at once.
  hashQueue_.drop(gone);
  gone->send(Out::AlertMsg(u"The server is busy. Please try again in a moment."_s));
  lobby_.remove(gone);
  gone->closeAfterSending();
}

// Out of descriptors: the waiting connects stay in the backlog until some
// are free again, and the server does not spin meanwhile.
void Server::acceptPaused(const QString& reason) {
  // Housekeeping does the resuming, so the pause lasts until its first tick at or after this time:
  // with a pause of 1000 ms and ticks every 300 ms from now, accepting resumes at 1200 ms.
  log_.write(Severity::Warning, u"accepting paused for %1 ms: %2"_s.arg(config_.acceptPauseMs).arg(reason));
  resumeAcceptingAtMs_ = now() + config_.acceptPauseMs;
}

void Server::housekeeping() {
  const qint64 t = now();
  for (Session* s : lobby_.sessions()) {
    Connection& c = *s->connection;
    if (!c.isOpen()) continue;
    // An unfinished message closes anyone, logged in or not; the login timeout below concerns
    // guests only.
    if (c.stalled(t)) {
      clientLog(*s, u"closed"_s, u"closed %1: a message left unfinished"_s.arg(c.peer()));
      c.abort(u"message left unfinished"_s);
    } else if (!s->loggedIn() && t - c.openedAtMs() >= config_.loginTimeoutMs) {
      clientLog(*s, u"closed"_s, u"closed %1: no login in time"_s.arg(c.peer()));
      c.abort(u"no login in time"_s);
    }
  }
  closeSilentGuestsUnderPressure(t);
  hashQueue_.pump();
  guesses_.prune(t);
  pruneHistory(t);
  // A limit that has filled up again equals the fresh one mayCreateAccount() would insert, so
  // dropping it forgives nothing and keeps the table small.
  creations_.removeIf([t](auto it) { return it.value().fullAt(t); });
  log_.flush(t);
  if (resumeAcceptingAtMs_ >= 0 && t >= resumeAcceptingAtMs_) {
    resumeAcceptingAtMs_ = -1;
    listener_.resume();
  }
}

// Stallers filling the guest table wait a few seconds, not the whole login
// time, before their places go to others.
void Server::closeSilentGuestsUnderPressure(qint64 t) {
  // Acts only above three quarters full, in whole numbers: with 100 guest places, 75 guests give
  // 300 <= 300 and nothing happens, while 76 give 304 and the silent ones are closed.
  if (lobby_.guestCount() * 4 <= config_.maxGuests * 3) return;
  for (Session* s : lobby_.silentGuests(t, config_.guestSilenceUnderPressureMs)) {
    Connection& c = *s->connection;
    if (!c.isOpen()) continue;
    clientLog(*s, u"closed"_s, u"closed %1: silent while the guest places are nearly all taken"_s.arg(c.peer()));
    c.abort(u"silent while the server is busy"_s);
  }
}

// Every server of a lobby prunes: one that stops leaves the work to the rest.
void Server::pruneHistory(qint64 nowMs) {
  if (!delivery_.keepsLines() || nowMs < nextHistoryPruneMs_) return;
  nextHistoryPruneMs_ = nowMs + config_.historyPruneMs;
  constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
  // The schedule above runs on nowMs, but the cutoff is a calendar time: with historyDays at 7 it
  // lies 604,800,000 ms before the present.
  history_.prune(QDateTime::currentMSecsSinceEpoch() - config_.historyDays * kDayMs, config_.historyKeptPerRoom);
}

void Server::refreshLevels() {
  if (lobby_.onlineCount() == 0) return;
  const std::optional<QHash<QString, int>> staff = accounts_.staffLevels();
  if (!staff) return;  // the store cannot say: the sessions keep what they hold
  // Someone missing from the staff list falls to level 0, so a level taken away ends here without
  // a new login. An empty list therefore clears everyone, unlike a failed query.
  for (Session* s : lobby_.online()) s->level = staff->value(NameKey(s->name), 0);
}

// Takes one attempt from the address's allowance, creating it on first use. A caller that then
// makes no attempt hands it back through creationNotAttempted().
bool Server::mayCreateAccount(const QString& address) {
  auto it = creations_.find(address);
  if (it == creations_.end()) it = creations_.insert(address, FloodLimit(config_.creationsPerAddress, now()));
  return it->take(now());
}

void Server::creationNotAttempted(const QString& address) {
  // Housekeeping may have dropped the entry meanwhile; there is then nothing to give back.
  if (const auto it = creations_.find(address); it != creations_.end()) it->giveBack();
}

void Server::dispatch(Connection* connection, const QStringList& fields) {
  Session* session = lobby_.find(connection);
  // Messages can still arrive from a connection whose session was removed to make room.
  if (!session) return;
  session->silentSinceMs = now();
  // Tested on a message and not on admission, because one port serves both kinds and a client
  // shows which it is only by its first bytes.
  if (config_.requireTls && !connection->encrypted()) {
    refusals_.count(RefusalCounts::Reason::TlsRequired);
    connection->send(Out::AlertMsg(
        u"This server needs a secure connection: turn on Secure connection under Options, Preferences."_s));
    return connection->closeAfterSending();
  }
  Dispatch(context_, *session, fields);
}

// Logging out needs the session, so it precedes the removal. The removal precedes the drain check,
// so the last connection to go brings the count to zero and emits drained(). The connection is the
// signal's sender, hence deleteLater().
void Server::forget(Connection* connection, const QString& reason) {
  hashQueue_.drop(connection);
  if (Session* session = lobby_.find(connection)) logOut(*session, reason);
  lobby_.remove(connection);
  connection->deleteLater();
  if (draining_ && lobby_.connectionCount() == 0) emit drained();
}

void Server::roomCountDue(const QString& roomKey) {
  roomCountsDue_.insert(roomKey);
  // A running timer is not restarted, so steady changes cannot put the counts off forever; rooms
  // that come due meanwhile join the same round.
  if (!roomCountTimer_.isActive()) roomCountTimer_.start();
}

void Server::sendRoomCountsNow() {
  roomCountTimer_.stop();
  // The set is emptied before sending, so a room that becomes due during the send waits for the
  // next round and is not lost.
  SendRoomCounts(context_, std::exchange(roomCountsDue_, {}));
}

void Server::scheduleOnlineList() {
  if (onlineListTimer_.isActive()) return;
  // The wait grows with the audience: 3000 players at 500 microseconds each give 1500 ms, which
  // wins over an onlineListDelayMs of 250. Changes during the wait share one list.
  const qint64 perPlayerMs = qint64(lobby_.onlineCount()) * config_.onlineListDelayPerPlayerUs / 1000;
  onlineListTimer_.start(int(std::max<qint64>(config_.onlineListDelayMs, perPlayerMs)));
}

void Server::sendOnlineListNow() {
  onlineListTimer_.stop();
  QList<Out::OnlineEntry> players;
  for (const OnlinePlayer& p : cluster_->players()) players.append({p.name, p.index});
  std::optional<QByteArray> whole;  // made once, when someone needs it
  // Compared with listed_, what the previous round sent, so this must come before listed_ is
  // replaced at the end.
  const ListChangeBytes sinceLastList(PlayerListDifference(listed_, players));
  for (Session* s : lobby_.online()) {
    // Taken and cleared whichever branch follows: after this round the session is level with
    // everyone else, and the shared difference fits it next time.
    const std::shared_ptr<const QList<Out::OnlineEntry>> ownList = std::exchange(s->listedSince, {});
    if (!s->features.has(protocol::Feature::PlayerDelta) || s->wholeListDue) {
      if (!whole) whole = Out::OnlineList(players);
      s->connection->send(*whole);
      s->wholeListDue = false;
    } else if (ownList) {
      ListChangeBytes(PlayerListDifference(*ownList, players)).sendTo(*s);
    } else {
      sinceLastList.sendTo(*s);
    }
  }
  listed_ = std::move(players);
}

// What another server asks for; it has checked the sender's rights and
// limits already.
void Server::received(const BusMessage& m) { delivery_.here(m); }

// The lobby took this server for dead and let its players go; they can no
// longer be in it from here.
void Server::sessionsLost(const QStringList& nameKeys) {
  for (const QString& key : nameKeys) {
    // A player who has logged out since is no longer found and is skipped.
    if (Session* s = lobby_.findOnline(key)) {
      log_.write(Severity::Warning, u"%1 was dropped from the lobby while this server was out of touch"_s.arg(s->name));
      endSession(*s, u"The connection to the lobby was lost. Please log in again."_s);
    }
  }
}

Cluster::Claim Server::logIn(Session& session, const Account& account) {
  int index = 0;
  // The cluster decides first, since the name may be held on another server. Unless it says Yes,
  // the session stays a guest and the caller gets the reason.
  const Cluster::Claim claim = cluster_->claim(account.name, &index);
  if (claim == Cluster::Claim::Yes) lobby_.logIn(session, account.name, index, account.level);
  return claim;
}

void Server::endSession(Session& session, const QString& alert) {
  session.connection->send(Out::AlertMsg(alert));
  // The session stops being logged in here, so when the close later reaches forget(), its logOut()
  // returns early and nothing is announced twice.
  logOut(session, u"session ended"_s);
  session.connection->closeAfterSending();
}

void Server::logOut(Session& session, const QString& why) {
  if (!session.loggedIn()) return;
  // Copied because the name is still needed after the session is logged out. Rooms are left first,
  // while the session still has its identity; the announcement comes last, when lobby and cluster
  // have both let the name go.
  const QString name = session.name;
  log_.write(u"logout %1 (%2)"_s.arg(name, why));
  LeaveEveryRoom(context_, session);
  lobby_.logOut(session);
  cluster_->release(name);
  delivery_.announce(name);
}

}  // namespace lobbyd
