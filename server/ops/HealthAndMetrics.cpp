/*
 * Answers the two operator pages by path alone: each request reads readiness or a snapshot through
 * server_ at that moment, and this class keeps no figures of its own between requests.
 */
#include "server/ops/HealthAndMetrics.h"

namespace lobbyd {

HealthAndMetrics::HealthAndMetrics(ServerReadings& server)
    : server_(server),
      http_([this](const QByteArray&, const QByteArray& path) { return answer(path); },
            {QByteArrayLiteral("/health")}) {}

HttpReply HealthAndMetrics::answer(const QByteArray& path) {
  if (path == "/health") {
    if (server_.ready()) return {200, "text/plain; charset=utf-8", "ready\n"};
    return {503, "text/plain; charset=utf-8", "not ready\n"};
  }
  if (path == "/metrics") return {200, kMetricsContentType, MetricsText(server_.metrics())};
  return {404, "text/plain; charset=utf-8", "not found\n"};
}

}  // namespace lobbyd
