#pragma once

#include "server/http/HttpServer.h"
#include "server/ops/Metrics.h"

namespace lobbyd {

// What the operators' pages read of a server; the server implements it.
class ServerReadings {
 public:
  // Takes logins, is not draining, and its database answers.
  virtual bool ready() = 0;
  virtual MetricsSnapshot metrics() = 0;

 protected:
  ~ServerReadings() = default;
};

// GET /health: 200 "ready" while the server takes logins and its database
// answers, 503 "not ready" while it starts, drains or has lost the
// database; a balancer sends players only where it reads 200.
// GET /metrics: the server's figures for a Prometheus scraper.
class HealthAndMetrics {
 public:
  explicit HealthAndMetrics(ServerReadings& server);

  bool listen(const QHostAddress& address, quint16 port, QString* error) { return http_.listen(address, port, error); }
  quint16 port() const { return http_.port(); }
  QString url() const { return http_.url(); }

 private:
  HttpReply answer(const QByteArray& path);

  ServerReadings& server_;
  HttpServer http_;
};

}  // namespace lobbyd
