#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// HAProxy (Debian's haproxy) in front of lobby servers on loopback, run with
// the configuration we ship (packaging/haproxy/vintrel-lobby.cfg): only its
// listening address, its servers and a faster health check are changed.
class Balancer {
 public:
  // Where its connections to the servers come from: the address their
  // --proxy-from names.
  static constexpr char kSourceAddress[] = "127.0.0.9";

 public:
  struct Backend {
    int port;      // the lobby
    int httpPort;  // its /health
  };

  // Why a balancer cannot run here (HAProxy is not installed); none when it can.
  static std::optional<QString> unavailable();

  explicit Balancer(const QList<Backend>& backends);
  ~Balancer();

  bool started() const { return port_ > 0; }
  // Where clients connect.
  int port() const { return port_; }
  // HAProxy's own output, for a failure's message.
  QString log();

 private:
  QTemporaryDir dir_;
  QProcess process_;
  QString log_;
  int port_ = 0;
};
