/*
 * Runs many raw lobby connections in one loop and measures how the servers serve them. pump()
 * drives it: it opens waiting clients as the per-server windows allow, then passes on socket
 * events, so a client goes from open() through connected() and read() to handle(), where loginok
 * puts it in, while lost() sends it back to its server's queue. logIn(), churn() and chat() are
 * timed loops around pump() that share the counters in storm_. logIn() has to run first: it resets
 * those counters, and the other two build on the clients it leaves logged in.
 */
#include "lobby_load_bench_crowd.h"

#include "lobby_load_bench_support.h"
#include "support/Wire.h"

#include <QByteArrayView>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace LoadBench {

namespace {

constexpr qint64 kRetryNs = 100'000'000;  // a refused or busy login tries again after 100 ms
constexpr char kEnd = '\xED';

// Field `n` of a message whose fields end in 0 bytes: empty when it has none.
QByteArrayView Field(QByteArrayView message, int n) {
  qsizetype start = 0;
  for (int i = 0; i < n; ++i) {
    // Each pass steps over one field: after "saymsg" and its 0 byte, field 1 starts at offset 7. A
    // last field without its 0 byte runs to the end of the message.
    const qsizetype zero = message.indexOf('\0', start);
    if (zero < 0) return {};
    start = zero + 1;
  }
  const qsizetype zero = message.indexOf('\0', start);
  return message.sliced(start, (zero < 0 ? message.size() : zero) - start);
}

bool Offers(QByteArrayView features, QByteArrayView wanted) {
  for (QByteArrayView word : QByteArray(features.toByteArray()).toLower().split(' '))
    if (word == wanted) return true;
  return false;
}

QByteArray NameOf(int index) { return "c" + QByteArray::number(index); }

}  // namespace

int RaiseOwnDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  // Read back because raising it may fail; the result is capped at 1 << 20 (1,048,576) so that it
  // fits an int.
  getrlimit(RLIMIT_NOFILE, &limit);
  return limit.rlim_cur == RLIM_INFINITY ? 1 << 20 : int(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
}

// Each part sizes clients_ for the whole crowd, so a client keeps its number everywhere, but
// queues just its own. `ports` must not be empty and `parts` must be above zero, as both are
// divisors. A window of 64 over 8 parts leaves each part 8 logins at a time per server.
Crowd::Crowd(Settings settings)
    : settings_(std::move(settings)),
      epoll_(epoll_create1(EPOLL_CLOEXEC)),
      clients_(std::size_t(settings_.clients)),
      waiting_(std::size_t(settings_.ports.size())),
      inFlight_(std::size_t(settings_.ports.size()), 0) {
  // The parts share each server's window between them.
  settings_.loginWindow = std::max(1, settings_.loginWindow / settings_.parts);
  for (int i = 0; i < settings_.clients; ++i) {
    if (!ours(i)) continue;
    ++own_;
    waiting_[serverOf(i)].push_back(i);
  }
}

Crowd::~Crowd() {
  for (Client& c : clients_)
    if (c.fd >= 0) ::close(c.fd);
  if (epoll_ >= 0) ::close(epoll_);
}

void Crowd::open(int index) {
  Client& c = clients_[std::size_t(index)];
  // A blank record, so that a message half received on the old connection does not run into the
  // new one. lost() and leave() have already taken the old list out of storm_.listed.
  c = Client{};
  c.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (c.fd < 0) qFatal("no socket: %s", std::strerror(errno));
  const int on = 1;
  // Many sources, each port chosen at connect: no ephemeral port runs out.
  setsockopt(c.fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
  setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl(LoopbackAddress(0x10000 + 1 + index / settings_.perAddress).toIPv4Address());
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(settings_.ports[index % settings_.ports.size()]);
  ::bind(c.fd, reinterpret_cast<const sockaddr*>(&from), sizeof from);
  // Phase and window count are set before connect(): one that fails at once goes to lost(), which
  // gives the place back according to the phase.
  c.phase = Phase::Connecting;
  ++inFlight_[std::size_t(index % settings_.ports.size())];
  epoll_event event{EPOLLOUT | EPOLLIN, {}};
  event.data.u32 = quint32(index);
  epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &event);
  if (::connect(c.fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) lost(index);
}

void Crowd::connected(int index) {
  Client& c = clients_[std::size_t(index)];
  int error = 0;
  socklen_t size = sizeof error;
  if (getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return lost(index);
  // Writability is no longer asked for: epoll is level-triggered here, so an idle, writable
  // connection would wake every round at once.
  epoll_event event{EPOLLIN, {}};
  event.data.u32 = quint32(index);
  epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &event);
  c.phase = Phase::LoggingIn;
  send(index, LoginMessage(NameOf(index), "pw"));
}

// Closed by the server or refused: a client that had not logged in tries
// again a little later; one that had counts as dropped and comes back too.
void Crowd::lost(int index) {
  Client& c = clients_[std::size_t(index)];
  const std::size_t server = std::size_t(index % settings_.ports.size());
  if (c.fd >= 0) ::close(c.fd);  // also leaves the epoll set
  c.fd = -1;
  // A client that is in gave its window place back at loginok; one still connecting or logging in
  // holds it until here.
  if (c.phase == Phase::In) {
    ++storm_.dropped;
    --storm_.loggedIn;
  } else if (c.phase != Phase::Waiting) {
    --inFlight_[server];
    ++storm_.retries;
  }
  setListed(c, -1);
  c.phase = Phase::Waiting;
  // The delay also ends the loop in fillWindows(): a client whose connect fails at once comes back
  // with a time later than that loop's `now`.
  c.notBeforeNs = NowNs() + kRetryNs;
  waiting_[server].push_back(index);
}

// Logs out by closing, as a client that quits does.
void Crowd::leave(int index) {
  Client& c = clients_[std::size_t(index)];
  if (c.phase != Phase::In) return;
  ::close(c.fd);
  c.fd = -1;
  --storm_.loggedIn;
  setListed(c, -1);
  c.phase = Phase::Waiting;
}

void Crowd::send(int index, const QByteArray& bytes) {
  const Client& c = clients_[std::size_t(index)];
  // A few hundred bytes into an empty send buffer: all or the connection is gone.
  if (::send(c.fd, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL) != bytes.size()) lost(index);
}

void Crowd::setListed(Client& c, int listed) {
  const int everyone = settings_.clients;
  // Keeps the number of full lists without a scan: in a crowd of 1,000, a list going from 999 to
  // 1,000 adds one, going back takes one off, and a fresh list of 1,000 changes nothing.
  storm_.listed += int(listed == everyone) - int(c.listed == everyone);
  c.listed = listed;
}

void Crowd::read(int index) {
  // At most four buffers, 1 MiB, so that one busy client does not hold up the others; epoll
  // reports the socket again for what is left.
  for (int rounds = 0; rounds < 4; ++rounds) {
    Client& c = clients_[std::size_t(index)];
    char* const buffer = buffer_.data();
    const ssize_t got = ::recv(c.fd, buffer, buffer_.size(), 0);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return lost(index);
    if (got < 0) return;
    storm_.bytes += got;
    lastByteNs_ = NowNs();
    // Only a message's first bytes matter here; the rest is counted and passed over.
    const char* at = buffer;
    const char* const end = buffer + got;
    while (at < end) {
      const char* stop = static_cast<const char*>(std::memchr(at, kEnd, std::size_t(end - at)));
      const char* const part = stop ? stop : end;
      // `head` fills across reads, which joins a message split between two of them. Once its 256
      // bytes are full, `take` is 0, but the separators are still counted to the message's end.
      const int room = int(sizeof c.head) - c.headLength;
      const int take = int(std::min<qsizetype>(room, part - at));
      std::memcpy(c.head + c.headLength, at, std::size_t(take));
      c.headLength += take;
      c.zeros += int(std::count(at, part, '\0'));
      if (!stop) break;
      const int length = c.headLength, zeros = c.zeros;
      c.headLength = c.zeros = 0;
      handle(index, c.head, length, zeros);
      // handle() may have closed the connection, after a busy answer or a failed send; the rest of
      // the buffer is then of no use.
      if (clients_[std::size_t(index)].fd < 0) return;
      at = stop + 1;
    }
    if (std::size_t(got) < buffer_.size()) return;
  }
}

void Crowd::handle(int index, const char* data, int length, int zeros) {
  Client& c = clients_[std::size_t(index)];
  const QByteArrayView message(data, length);
  const QByteArrayView keyword = Field(message, 0);
  if (keyword == "saymsg") {
    if (!chatting_) return;
    const QByteArrayView text = Field(message, 1);
    const qsizetype t = text.indexOf(": t ");
    if (t >= 0) chat_.latenciesNs.push_back(NowNs() - text.sliced(t + 4).toLongLong());
  } else if (keyword == "onlinelist") {
    ++storm_.wholeLists;
    setListed(c, Field(message, 1).toInt());
  } else if (keyword == "playersjoined") {
    // keyword, then name and index by turns, each field ended by a separator
    ++storm_.differences;
    // Three joins give 1 + 3 * 2 = 7 separators, and (7 - 1) / 2 = 3. Counting separators works
    // even when the names run past the bytes kept in `head`.
    if (c.listed >= 0) setListed(c, c.listed + (zeros - 1) / 2);
  } else if (keyword == "playerjoined" || keyword == "playerleft") {
    ++storm_.differences;
    if (c.listed >= 0) setListed(c, c.listed + (keyword == "playerjoined" ? 1 : -1));
  } else if (keyword == "loginok" && c.phase == Phase::LoggingIn) {
    // Set before the send below: if that fails, lost() must count a drop and not release the
    // window place a second time.
    c.phase = Phase::In;
    ++storm_.loggedIn;
    --inFlight_[serverOf(index)];
    lastLoginNs_ = NowNs();
    const bool offered = Offers(Field(message, 6), "playerdelta");
    storm_.offered += offered ? 1 : 0;
    if (offered && settings_.playerDelta)
      send(index, settings_.playerBatch && Offers(Field(message, 6), "playerbatch")
                      ? Wire::Message({"FEATURES", "playerdelta", "playerbatch"})
                      : Wire::Message({"FEATURES", "playerdelta"}));
  } else if (keyword == "alertmsg" && c.phase == Phase::LoggingIn) {
    // "The server is busy": the same login once more, a little later.
    lost(index);
  }
}

void Crowd::fillWindows() {
  const qint64 now = NowNs();
  for (std::size_t s = 0; s < waiting_.size(); ++s) {
    std::deque<int>& queue = waiting_[s];
    // Looks at the front of the queue alone, so a client not yet due holds back those behind it.
    while (!queue.empty() && inFlight_[s] < settings_.loginWindow &&
           clients_[std::size_t(queue.front())].notBeforeNs <= now) {
      const int index = queue.front();
      queue.pop_front();
      open(index);
    }
  }
}

void Crowd::pump(int waitMs) {
  fillWindows();
  epoll_event events[512];
  const int ready = epoll_wait(epoll_, events, 512, waitMs);
  for (int i = 0; i < ready; ++i) {
    const int index = int(events[i].data.u32);
    const Client& c = clients_[std::size_t(index)];
    if (c.fd < 0) continue;  // closed earlier in this round
    // Any event ends the connecting, an error included; connected() tells which. No socket is
    // opened inside this loop, so an event cannot reach a client's newer connection.
    if (c.phase == Phase::Connecting) {
      connected(index);
      continue;
    }
    if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) read(index);
  }
}

Crowd::Storm Crowd::logIn(qint64 start, int deadlineMs, int quietMs) {
  storm_ = Storm{};
  const qint64 deadline = start + qint64(deadlineMs) * 1'000'000;
  const qint64 quiet = qint64(quietMs) * 1'000'000;
  const int everyone = own_;
  // Client i arrives i / rate seconds after the start, whichever part has it.
  if (settings_.arrivalsPerSecond > 0)
    for (int i = 0; i < settings_.clients; ++i)
      if (ours(i)) clients_[std::size_t(i)].notBeforeNs = start + qint64(i) * 1'000'000'000 / settings_.arrivalsPerSecond;
  while (NowNs() < deadline) {
    pump(5);
    // Taken from the last loginok itself, as pump() may return a little after it. Each time is set
    // once and stays -1 if the deadline comes first.
    if (storm_.loggedInS < 0 && storm_.loggedIn == everyone) storm_.loggedInS = double(lastLoginNs_ - start) / 1e9;
    if (storm_.listedS < 0 && storm_.loggedIn == everyone && storm_.listed == everyone)
      storm_.listedS = double(NowNs() - start) / 1e9;
    if (settled(quiet)) break;
  }
  return storm_;
}

bool Crowd::settled(qint64 quietNs) const {
  return storm_.loggedIn == own_ && storm_.listed == own_ && NowNs() - lastByteNs_ > quietNs;
}

Crowd::Churn Crowd::churn(qint64 start, int players, int gapMs, int deadlineMs, int quietMs) {
  Churn churn;
  const qint64 deadline = start + qint64(deadlineMs) * 1'000'000;
  const qint64 bytesBefore = storm_.bytes;
  players = std::min(players, settings_.clients);
  int step = 0;
  while (NowNs() < deadline) {
    // Follows the clock, so a slow round catches up: with a gap of 100 ms, 1 + 2 = 3 changes are
    // due after 250 ms. gapMs must be above zero.
    const int due = std::min(2 * players, 1 + int((NowNs() - start) / (qint64(gapMs) * 1'000'000)));
    for (; step < due; ++step) {
      // In a crowd of 10 with 3 players, steps 0 to 2 take out clients 9, 8 and 7, and steps 3 to
      // 5 bring them back in that order. Other parts' steps are counted too, which keeps one
      // schedule for all.
      const int index = settings_.clients - 1 - (step % players);
      if (!ours(index)) continue;
      ++churn.changes;
      if (step < players) {
        leave(index);
      } else {
        // Due at once: open() zeroed its notBeforeNs and leave() did not set it, so the next
        // pump() opens it if the window has room.
        waiting_[serverOf(index)].push_front(index);
      }
    }
    pump(5);
    if (step == 2 * players && settled(qint64(quietMs) * 1'000'000)) {
      churn.settled = true;
      break;
    }
  }
  churn.bytes = storm_.bytes - bytesBefore;
  return churn;
}

Crowd::Chat Crowd::chat(qint64 start, int senders, int lines, int gapMs, int deadlineMs) {
  chat_ = Chat{};
  chatting_ = true;
  const qint64 deadline = start + qint64(deadlineMs) * 1'000'000;
  senders = std::min(senders, settings_.clients);
  int said = 0;
  while (NowNs() < deadline) {
    const int due = std::min(lines, 1 + int((NowNs() - start) / (qint64(gapMs) * 1'000'000)));
    for (; said < due; ++said) {
      // Every part counts every sender's line; only the sender's part sends it.
      for (int s = 0; s < senders; ++s) {
        // With 500 clients in, 2 senders of 10 lines each make 2 * 10 * 500 = 10,000 deliveries to
        // wait for.
        chat_.expected += storm_.loggedIn;
        if (!ours(s) || clients_[std::size_t(s)].phase != Phase::In) continue;
        const QByteArray line = "t " + QByteArray::number(NowNs());
        send(s, Wire::Message({"saymsg", line}));
      }
    }
    if (said == lines && qint64(chat_.latenciesNs.size()) >= chat_.expected) break;
    pump(2);
  }
  // From here on handle() ignores chat, so a late line cannot touch the vector being handed over.
  chatting_ = false;
  return std::move(chat_);
}

}  // namespace LoadBench
