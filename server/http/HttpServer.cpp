/*
 * Serves small GET and HEAD answers over HTTP with libmicrohttpd, which gives each connection a
 * thread, while the handler that makes the answers runs on the thread owning the HttpServer
 * object. A request thread posts a CallEvent to that owner and sleeps until its Call is done, the
 * wait runs out or the server stops; in the last two cases it sends a 503. The owner's event loop
 * must therefore be running for a handler's answer to get out. Closing wakes the sleepers before
 * it joins their threads.
 */
#include "server/http/HttpServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <QCoreApplication>
#include <QEvent>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace lobbyd {

using namespace Qt::StringLiterals;

namespace {

// Each connection's thread needs little: the answers are small.
constexpr size_t kThreadStackBytes = 256 * 1024;
// Longer than any real answer takes; a balancer's check gives up sooner.
constexpr std::chrono::seconds kAnswerWait{2};

// One request handed to the owner's thread, and its answer.
struct Call {
  bool done = false;
  HttpReply reply;
};

// What the request thread and the owner's thread share; outlives both
// sides' use of it, so a late answer never touches a freed object.
struct Exchange {
  // Guards `stopping` and also the fields of each Call posted through this exchange.
  std::mutex mutex;
  // Shared by all waiting request threads, so wakers notify all and each thread checks its own
  // call.
  std::condition_variable answered;
  // Not reset once set: listening again builds a new Daemon with a new Exchange.
  bool stopping = false;
};

// One request for the owner's thread, posted ahead of others when urgent.
class CallEvent final : public QEvent {
 public:
  // Request threads may get here at the same moment; a local static is initialised once, so they
  // agree on one type number.
  static QEvent::Type type() {
    static const auto registered = QEvent::Type(QEvent::registerEventType());
    return registered;
  }
  explicit CallEvent(std::function<void()> run) : QEvent(type()), run_(std::move(run)) {}
  void run() const { run_(); }

 private:
  std::function<void()> run_;
};

HttpReply unavailable() { return {503, "text/plain; charset=utf-8", "not ready\n"}; }

// The body is copied because callers pass temporaries that are gone before the library sends it.
// Destroying the response only gives up this function's reference; the queued one lives until it
// is sent.
MHD_Result queue(MHD_Connection* connection, const HttpReply& reply, const char* allow = nullptr) {
  MHD_Response* response = MHD_create_response_from_buffer(
      size_t(reply.body.size()), const_cast<char*>(reply.body.constData()), MHD_RESPMEM_MUST_COPY);
  if (!response) return MHD_NO;
  MHD_add_response_header(response, "Content-Type", reply.contentType.constData());
  MHD_add_response_header(response, "Cache-Control", "no-store");
  if (allow) MHD_add_response_header(response, "Allow", allow);
  const MHD_Result queued = MHD_queue_response(connection, unsigned(reply.status), response);
  MHD_destroy_response(response);
  return queued;
}

}  // namespace

struct HttpServer::Daemon {
  HttpServer* owner = nullptr;
  std::shared_ptr<Exchange> exchange = std::make_shared<Exchange>();
  MHD_Daemon* mhd = nullptr;

  // Runs on the request thread.
  HttpReply ask(const QByteArray& method, const QByteArray& path) {
    // Held by the posted event too, so a handler that finishes after the wait ran out still writes
    // into live memory.
    auto call = std::make_shared<Call>();
    std::shared_ptr<Exchange> shared = exchange;
    {
      std::lock_guard lock(shared->mutex);
      if (shared->stopping) return unavailable();
    }
    HttpServer* self = owner;
    const bool urgent = self->urgentPaths_.contains(path);
    QCoreApplication::postEvent(self, new CallEvent([self, shared, call, method, path] {
                                  {
                                    std::lock_guard lock(shared->mutex);
                                    if (shared->stopping) return;  // closed meanwhile: nobody waits
                                  }
                                  // Called without the lock, so a slow handler keeps neither other
                                  // requests from timing out nor stop() from waking them.
                                  HttpReply reply = self->handler_(method, path);
                                  std::lock_guard lock(shared->mutex);
                                  call->reply = std::move(reply);
                                  call->done = true;
                                  shared->answered.notify_all();
                                }),
                                urgent ? Qt::HighEventPriority : Qt::NormalEventPriority);
    std::unique_lock lock(shared->mutex);
    // The condition is tested before sleeping, so an answer that came before this line is not
    // missed. A finished answer is sent even if stopping was set as well.
    shared->answered.wait_for(lock, kAnswerWait, [&] { return call->done || shared->stopping; });
    return call->done ? call->reply : unavailable();
  }

  static MHD_Result access(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                           const char*, size_t* uploadSize, void** state) {
    // The first call only announces the headers; answer on the second.
    static int seen;
    if (*state != &seen) {
      *state = &seen;
      return MHD_YES;
    }
    // Zeroing the size reports the chunk as consumed. A GET with a 10-byte body that arrives whole
    // takes three calls: headers, 10 bytes discarded, then size 0, which is answered.
    if (*uploadSize != 0) {
      *uploadSize = 0;  // a body on a GET means nothing here
      return MHD_YES;
    }
    const bool head = std::strcmp(method, "HEAD") == 0;
    if (!head && std::strcmp(method, "GET") != 0)
      return queue(connection, {405, "text/plain; charset=utf-8", "only GET\n"}, "GET, HEAD");
    auto* daemon = static_cast<Daemon*>(cls);
    // HEAD reaches the handler under its own name; the library leaves the body out when sending.
    return queue(connection, daemon->ask(QByteArray(method), QByteArray(url)));
  }

  void stop() {
    if (!mhd) return;
    {
      // The lock must be released before the daemon is stopped: that call joins the connection
      // threads, and a woken one needs the mutex to return.
      std::lock_guard lock(exchange->mutex);
      exchange->stopping = true;
      exchange->answered.notify_all();
    }
    MHD_stop_daemon(mhd);
    mhd = nullptr;
  }
};

HttpServer::HttpServer(Handler handler, QList<QByteArray> urgentPaths, HttpLimits limits, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), urgentPaths_(std::move(urgentPaths)), limits_(limits) {}

HttpServer::~HttpServer() { close(); }

bool HttpServer::event(QEvent* event) {
  if (event->type() != CallEvent::type()) return QObject::event(event);
  static_cast<CallEvent*>(event)->run();
  return true;
}

QString HttpServer::url() const {
  const QString host = address_.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + address_.toString() + u']'
                                                                             : address_.toString();
  return u"http://%1:%2/"_s.arg(host).arg(port_);
}

bool HttpServer::listen(const QHostAddress& address, quint16 port, QString* error) {
  // An earlier daemon goes first, so a failed call leaves the server closed, with port_ at 0.
  close();
  auto daemon = std::make_unique<Daemon>();
  daemon->owner = this;
  sockaddr_in v4 = {};
  sockaddr_in6 v6 = {};
  const sockaddr* where = nullptr;
  unsigned flags = MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_AUTO;
  // Asked first: Qt also reads :: as the IPv4 address 0.0.0.0.
  const bool isV4 = address.protocol() == QAbstractSocket::IPv4Protocol;
  const quint32 ip4 = address.toIPv4Address();
  if (isV4) {
    v4.sin_family = AF_INET;
    v4.sin_port = htons(port);
    v4.sin_addr.s_addr = htonl(ip4);
    where = reinterpret_cast<const sockaddr*>(&v4);
  } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(port);
    const Q_IPV6ADDR ip6 = address.toIPv6Address();
    std::memcpy(&v6.sin6_addr, &ip6, sizeof ip6);
    where = reinterpret_cast<const sockaddr*>(&v6);
    // The wildcard :: takes IPv4 clients as well; a specific IPv6 address takes IPv6 only.
    flags |= address == QHostAddress(QHostAddress::AnyIPv6) ? MHD_USE_DUAL_STACK : MHD_USE_IPv6;
  } else {
    *error = u"the HTTP address must be an IP address"_s;
    return false;
  }
  // Cleared so that a failure which sets no errno isn't reported with a stale reason.
  errno = 0;
  daemon->mhd = MHD_start_daemon(flags, port, nullptr, nullptr, &Daemon::access, daemon.get(), MHD_OPTION_SOCK_ADDR,
                                 where, MHD_OPTION_CONNECTION_LIMIT, limits_.connections,
                                 MHD_OPTION_PER_IP_CONNECTION_LIMIT, limits_.perAddress, MHD_OPTION_CONNECTION_TIMEOUT,
                                 limits_.idleSeconds, MHD_OPTION_THREAD_STACK_SIZE, kThreadStackBytes, MHD_OPTION_END);
  if (!daemon->mhd) {
    const int code = errno;
    *error = u"cannot serve HTTP on %1:%2%3"_s.arg(address.toString())
                 .arg(port)
                 .arg(code ? u": "_s + QString::fromLocal8Bit(std::strerror(code)) : QString());
    return false;
  }
  // With port 0 the system picks a free one, so the bound port is asked for.
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon->mhd, MHD_DAEMON_INFO_BIND_PORT);
  port_ = info ? info->port : port;
  address_ = address;
  daemon_ = std::move(daemon);
  return true;
}

void HttpServer::close() {
  // Request threads use the Daemon through a raw pointer, so they must have ended before it is
  // freed.
  if (daemon_) daemon_->stop();
  daemon_.reset();
  port_ = 0;
}

}  // namespace lobbyd
