#pragma once

#include <QByteArray>
#include <QList>

#include <deque>
#include <vector>

// Thousands of raw lobby clients on loopback, in one epoll loop of their own
// (a Qt socket each would make the client side, not the servers, the thing
// measured). They log in over several servers a window at a time, as a crowd
// arriving together does once the servers' waiting places are full, or at a
// steady rate, and count every byte the servers send them. A crowd can be
// one part of several, each in a process of its own: part k holds the
// clients whose number leaves k when divided by the number of parts, and
// every part keeps the same clock, so that a line sent by one and read by
// another carries its own sending time.
namespace LoadBench {

class Crowd {
 public:
  struct Settings {
    QList<quint16> ports;  // client i logs in on ports[i % ports.size()]
    int clients = 0;
    bool playerDelta = false;  // answer loginok's offer with FEATURES
    bool playerBatch = false;  // and take several joins in one message too
    int perAddress = 4;        // clients sharing a source address, as a household
    int loginWindow = 64;      // per server: connected and not yet logged in
    int arrivalsPerSecond = 0;  // 0: as fast as the windows let them in
    int part = 0;
    int parts = 1;
  };

  struct Storm {
    double loggedInS = -1;   // from the first connect until the last loginok
    double listedS = -1;     // until every client's list held everyone
    qint64 bytes = 0;        // sent to the clients until the lobby fell quiet
    qint64 wholeLists = 0;   // onlinelist messages among them
    qint64 differences = 0;  // playerjoined and playerleft
    int loggedIn = 0;
    int listed = 0;
    int offered = 0;  // loginoks that offered playerdelta
    int retries = 0;  // logins sent again after "busy" or a refused connect
    int dropped = 0;  // connections the server closed after the login
  };

  struct Churn {
    qint64 bytes = 0;      // sent to the clients from the first leave until quiet again
    int changes = 0;       // leaves and logins again
    bool settled = false;  // everyone back in, every list whole
  };

  struct Chat {
    std::vector<qint64> latenciesNs;  // send to arrival, one per delivery
    qint64 expected = 0;
  };

  explicit Crowd(Settings settings);
  ~Crowd();
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  // Logs this part's clients in, counting from `startNs` (NowNs()); returns
  // once every list is whole and nothing arrived for `quietMs`, or at the
  // deadline.
  Storm logIn(qint64 startNs, int deadlineMs, int quietMs);
  // Once everyone is in: the last `players` clients leave one after
  // another, then log in again, one change every `gapMs` (longer than a
  // server's wait before it sends a new list, so each change goes out on
  // its own); each part makes the changes of its own clients.
  Churn churn(qint64 startNs, int players, int gapMs, int deadlineMs, int quietMs);
  // The first `senders` clients each say `lines` lines, one every `gapMs`;
  // returns once every client of this part has every line, or at the
  // deadline.
  Chat chat(qint64 startNs, int senders, int lines, int gapMs, int deadlineMs);

 private:
  enum class Phase { Waiting, Connecting, LoggingIn, In };
  struct Client {
    int fd = -1;
    Phase phase = Phase::Waiting;
    qint64 notBeforeNs = 0;  // a retry waits until then
    int listed = -1;         // entries in its list; none before the first whole list
    char head[256];          // the first bytes of the message arriving
    int headLength = 0;
    int zeros = 0;  // field separators in the message arriving
  };

  void open(int index);
  void connected(int index);
  void lost(int index);
  void leave(int index);
  void read(int index);
  void handle(int index, const char* message, int length, int zeros);
  void setListed(Client& c, int listed);
  void send(int index, const QByteArray& bytes);
  void fillWindows();
  // One round of the loop: waits at most `waitMs` for something to read.
  void pump(int waitMs);
  // Everyone in with a whole list, and nothing arrived for `quietNs`.
  bool settled(qint64 quietNs) const;
  bool ours(int index) const { return index % settings_.parts == settings_.part; }
  std::size_t serverOf(int index) const { return std::size_t(index % settings_.ports.size()); }

  Settings settings_;
  int own_ = 0;  // clients of this part
  int epoll_ = -1;
  std::vector<Client> clients_;
  std::vector<std::deque<int>> waiting_;                      // per server, in order
  std::vector<int> inFlight_;                                 // per server
  std::vector<char> buffer_ = std::vector<char>(256 * 1024);  // what one read takes in
  Storm storm_;
  qint64 lastByteNs_ = 0;
  qint64 lastLoginNs_ = 0;
  bool chatting_ = false;
  Chat chat_;
};

// Raises this process's descriptor limit as far as it may go: the number of
// descriptors it may now hold.
int RaiseOwnDescriptorLimit();

}  // namespace LoadBench
