#pragma once

#include <QByteArray>
#include <QHostAddress>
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

// A small HTTP/1.1 server for operators' tools (a balancer's health check,
// a metrics scraper), on libmicrohttpd. Requests are read on libmicrohttpd's
// own thread; the handler runs on this object's thread, between the lobby's
// other events, so it may read the lobby's state without locks. A handler
// that does not answer in time (its thread is stuck) gives 503.
class HttpServer : public QObject {
  Q_OBJECT

 public:
  // Method and path (the query string cut off); GET and HEAD only reach it.
  using Handler = std::function<HttpReply(const QByteArray& method, const QByteArray& path)>;

  explicit HttpServer(Handler handler, QObject* parent = nullptr);
  ~HttpServer() override;

  // Port 0 picks a free one.
  bool listen(const QHostAddress& address, quint16 port, QString* error);
  quint16 port() const { return port_; }
  // Stops listening and waits for the request thread; waiting requests get 503.
  void close();

  struct Daemon;

 private:
  Handler handler_;
  std::unique_ptr<Daemon> daemon_;
  quint16 port_ = 0;
};

}  // namespace lobbyd
