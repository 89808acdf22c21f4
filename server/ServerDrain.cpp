// The drain a SIGTERM starts, in three phases: 503 with the players going
// on, then `restarting` (or the alert) to each, then the close.
#include "server/Server.h"

#include "server/net/Connection.h"

#include <algorithm>

namespace lobbyd {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMostRestartSeconds = 30;

bool takesRestart(const Session& s) {
  return s.loggedIn() && s.features.has(protocol::Feature::Restart) && s.connection->isOpen();
}

// 1 to `spread` seconds, in order, each second to about as many players.
int comeBackAfter(int i, int riders, int spread) { return 1 + int(qint64(i) * spread / std::max(riders, 1)); }

}  // namespace

void Server::drain(const QString& alert) {
  if (draining_) return;
  draining_ = true;
  drainAlert_ = alert;
  listener_.close();
  log_.write(u"draining: not listening, /health says 503; %1 connections go on for %2 ms"_s
                 .arg(lobby_.connectionCount())
                 .arg(config_.drainListenerClosedMs));
  QTimer::singleShot(config_.drainListenerClosedMs, this, &Server::sendPlayersAway);
}

void Server::sendPlayersAway() {
  sentAway_ = true;
  // What was said so far goes out, or its senders hear that it did not,
  // while they can still be told.
  cluster_->finishPublishing();
  resumeTokens_.prune();
  QList<Session*> riders;
  for (Session* s : lobby_.sessions()) {
    if (takesRestart(*s)) riders.append(s);
  }
  const int spread = std::clamp(int((riders.size() + config_.restartReturnsPerSecond - 1) /
                                    std::max(config_.restartReturnsPerSecond, 1)),
                                1, kMostRestartSeconds);
  for (int i = 0; i < riders.size(); ++i) {
    Session& s = *riders[i];
    s.connection->send(Out::Restarting(comeBackAfter(i, int(riders.size()), spread), resumeTokens_.issue(s.name)));
  }
  int alerted = 0;
  for (Session* s : lobby_.sessions()) {
    if (s->connection->isOpen() && !riders.contains(s)) {
      endSession(*s, drainAlert_);
      ++alerted;
    }
  }
  log_.write(u"draining: %1 players told to come back within %2 s, %3 connections told to log in again"_s
                 .arg(riders.size())
                 .arg(spread)
                 .arg(alerted));
  QTimer::singleShot(config_.restartCloseGraceMs, this, &Server::closeAfterRestart);
  if (lobby_.connectionCount() == 0) QMetaObject::invokeMethod(this, &Server::drained, Qt::QueuedConnection);
}

// The players told to come back close themselves; what is left is closed,
// once what they said has gone out.
void Server::closeAfterRestart() {
  cluster_->finishPublishing();
  for (Session* s : lobby_.sessions()) {
    if (!s->connection->isOpen()) continue;
    logOut(*s, u"restart"_s);
    s->connection->closeAfterSending();
  }
}

}  // namespace lobbyd
