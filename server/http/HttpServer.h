#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace lobbyd {

struct HttpReply {
  int status = 200;
  QByteArray contentType = QByteArrayLiteral("text/plain; charset=utf-8");
  QByteArray body;
};

// What a stranger's connections may hold: slow or silent clients from one
// address cannot take every place, and none keeps one long.
struct HttpLimits {
  unsigned connections = 128;
  unsigned perAddress = 8;  // a balancer checks often, from one address
  // Silence allowed while the request's headers come in, and afterwards.
  unsigned idleSeconds = 3;
};

// A small HTTP/1.1 server for operators' tools (a balancer's health check,
// a metrics scraper), on libmicrohttpd. Requests are read on libmicrohttpd's
// own thread; the handler runs on this object's thread, between the lobby's
// other events, so it may read the lobby's state without locks. A handler
// that does not answer in time (its thread is stuck) gives 503. Each
// connection has a request thread of its own, and urgent paths (a health
// check) go to the handler ahead of the others waiting, so a slow page never
// holds up the balancer's check.
class HttpServer : public QObject {
  Q_OBJECT

 public:
  // Method and path (the query string cut off); GET and HEAD only reach it.
  using Handler = std::function<HttpReply(const QByteArray& method, const QByteArray& path)>;

  explicit HttpServer(Handler handler, QList<QByteArray> urgentPaths = {}, HttpLimits limits = {},
                      QObject* parent = nullptr);
  ~HttpServer() override;

  // Port 0 picks a free one. The IPv6 any-address (::) takes IPv4 clients too.
  bool listen(const QHostAddress& address, quint16 port, QString* error);
  quint16 port() const { return port_; }
  // Where it listens, as a browser would be given it ("http://[::1]:8081/").
  QString url() const;
  // Stops listening and waits for the request thread; waiting requests get 503.
  void close();

  struct Daemon;

  bool event(QEvent* event) override;

 private:
  Handler handler_;
  const QList<QByteArray> urgentPaths_;
  const HttpLimits limits_;
  std::unique_ptr<Daemon> daemon_;
  QHostAddress address_;
  quint16 port_ = 0;
};

}  // namespace lobbyd
