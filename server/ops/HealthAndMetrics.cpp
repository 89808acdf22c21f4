#include "server/ops/HealthAndMetrics.h"

#include "server/Server.h"
#include "server/ops/Metrics.h"

namespace lobbyd {
namespace {

MetricsSnapshot snapshotOf(Server& server) {
  const Lobby& lobby = server.lobby();
  const LoginCounts& logins = server.logins();
  const Traffic& traffic = server.traffic();
  MetricsSnapshot s;
  s.guests = lobby.guestCount();
  s.players = lobby.onlineCount();
  s.lobbyPlayers = int(server.cluster().players().size());
  s.loginsOk = logins.ok;
  s.loginsRefused = logins.refused;
  s.loginsThrottled = logins.throttled;
  s.messagesIn = traffic.messagesIn;
  s.messagesOut = traffic.messagesOut;
  s.hashQueueDepth = server.hashQueue().pending();
  s.busLagSeconds = server.cluster().busLagSeconds();
  return s;
}

}  // namespace

HealthAndMetrics::HealthAndMetrics(Server& server)
    : server_(server), http_([this](const QByteArray&, const QByteArray& path) { return answer(path); }) {}

HttpReply HealthAndMetrics::answer(const QByteArray& path) {
  if (path == "/health") {
    if (server_.ready()) return {200, "text/plain; charset=utf-8", "ready\n"};
    return {503, "text/plain; charset=utf-8", "not ready\n"};
  }
  if (path == "/metrics") return {200, kMetricsContentType, MetricsText(snapshotOf(server_))};
  return {404, "text/plain; charset=utf-8", "not found\n"};
}

}  // namespace lobbyd
