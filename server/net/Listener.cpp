/*
 * Opens a non-blocking TCP listener and hands out each accepted descriptor by signal. listen()
 * creates the socket and a read notifier, the notifier drives acceptWaiting() from the event loop,
 * and running out of descriptors or memory switches the notifier off until resume(). fd_ is -1
 * while no socket is held.
 */
#include "server/net/Listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lobbyd {
namespace {

constexpr int kAcceptsPerTurn = 64;  // then the event loop serves the others

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

Listener::~Listener() { close(); }

void Listener::close() {
  // The notifier goes first, as it must not watch a descriptor that is closed and may be reused.
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool Listener::listen(const QHostAddress& address, quint16 port, int backlog, QString* error) {
  sockaddr_storage storage{};
  socklen_t length = 0;
  // QHostAddress::Any is not IPv4 alone, so it takes the IPv6 branch; clearing IPV6_V6ONLY below
  // then lets one socket serve both families.
  const bool v6 = address.protocol() != QAbstractSocket::IPv4Protocol;
  if (v6) {
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_port = htons(port);
    const Q_IPV6ADDR ip = address.toIPv6Address();
    std::memcpy(&a.sin6_addr, &ip, sizeof a.sin6_addr);
    std::memcpy(&storage, &a, sizeof a);
    length = sizeof a;
  } else {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address.toIPv4Address());
    std::memcpy(&storage, &a, sizeof a);
    length = sizeof a;
  }
  fd_ = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int on = 1;
  const int off = 0;
  if (fd_ < 0 || ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      (address == QHostAddress::Any && ::setsockopt(fd_, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off) != 0) ||
      ::bind(fd_, reinterpret_cast<const sockaddr*>(&storage), length) != 0 || ::listen(fd_, backlog) != 0) {
    // errno is read before ::close can overwrite it.
    if (error) *error = errorText(errno);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return false;
  }
  // The port is asked back from the kernel because port 0 lets it pick a free one.
  sockaddr_storage bound{};
  socklen_t boundLength = sizeof bound;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &boundLength);
  port_ = ntohs(v6 ? reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port
                   : reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &Listener::acceptWaiting);
  return true;
}

void Listener::resume() {
  if (notifier_) notifier_->setEnabled(true);
}

void Listener::acceptWaiting() {
  // With 100 waiting, 64 are taken now; the other 36 keep the socket readable, so the notifier
  // fires again.
  for (int i = 0; i < kAcceptsPerTurn; ++i) {
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      emit accepted(fd);
      continue;
    }
    switch (errno) {
      case EINTR:
      case ECONNABORTED:
        // Only this attempt failed; the next in the backlog may succeed.
        continue;
      case EMFILE:
      case ENFILE:
      case ENOBUFS:
      case ENOMEM:
        notifier_->setEnabled(false);
        return emit outOfResources(errorText(errno));
      default:
        return;  // EAGAIN: nothing more waits
    }
  }
}

}  // namespace lobbyd
