#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// What the lobby load benchmark's rows share: the real server as a child
// process on loopback, accounts made beforehand, and bounded waiting.
namespace LoadBench {

constexpr int kDeadlineMs = 120'000;  // no wait in a run takes longer than this

// The server under test: --server PATH, or the one built beside the benchmark.
extern QString serverPath;
extern bool realHashing;
// The executable whose --host-lobby the storm rows run (--lobby-host PATH):
// this one, or an earlier build's for a "before" figure.
extern QString lobbyHostPath;

qint64 NowNs();
// Pumps the event loop until `done` holds; false once `clock` passes the deadline.
bool PumpUntil(const std::function<bool()>& done, const QElapsedTimer& clock, int deadlineMs = kDeadlineMs);
void PumpFor(int ms);

// A crypto_pwhash string of `password`, at the interactive cost or the minimum.
QByteArray HashOf(const QByteArray& password, bool interactive);

// A 127.x.y.z source address of its own for each flooding peer group, so
// the server can tell the real user (127.0.0.1) from the flood.
QHostAddress LoopbackAddress(int n);

struct NewAccount {
  QString name;
  QByteArray hash;
};

// Writes the accounts into the database at `target` (a file or a URI),
// creating its schema first; the error text when that failed.
std::optional<QString> WriteAccounts(const QString& target, const QList<NewAccount>& accounts);

class ServerProcess {
 public:
  ServerProcess() = default;
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Writes the accounts into a fresh database, starts the server on a free
  // port and waits until it listens; the error text when it did not. A
  // server with `cheapHashing` hashes new passwords at the minimum cost, as
  // the accounts made beforehand are unless --real-hashing: it then has no
  // reason to hash them again at login.
  std::optional<QString> start(const QList<NewAccount>& accounts, bool cheapHashing);
  // The same on a database that holds the accounts already (several
  // servers sharing one PostgreSQL database).
  std::optional<QString> startOn(const QString& target, bool cheapHashing);
  // The same lobby server, hosted by this benchmark's own executable in a
  // child process (HostLobby), with room for `maxConnections` clients.
  std::optional<QString> startHostOn(const QString& target, int maxConnections);
  quint16 port() const { return port_; }
  qint64 residentKiB() const;
  qint64 peakResidentKiB() const;
  // User and system CPU time the server has used so far.
  double cpuSeconds() const;
  // Accounts in the database (the server may still be running).
  int accountCount() const;
  void stop();

 private:
  std::optional<QString> launch(const QString& program, const QStringList& arguments);
  qint64 statusKiB(const char* field) const;

  QTemporaryDir dir_;
  QString target_ = dir_.filePath(QStringLiteral("lobby.sqlite"));
  QProcess process_;
  quint16 port_ = 0;
};

struct LoginAnswer {
  double seconds;
  bool accepted;  // loginok; otherwise an alertmsg refused it
};

// Connects from `from`, sends `login` and waits for loginok or an alertmsg:
// how long the answer took and which it was, or nothing when the server
// closed or stayed silent for `timeoutMs`.
std::optional<LoginAnswer> AnswerToLogin(quint16 port, const QHostAddress& from, const QByteArray& login,
                                         int timeoutMs);

// From 127.0.0.1: the seconds until loginok, or nothing when the server
// refused or stayed silent for `timeoutMs`.
std::optional<double> TimedLogin(quint16 port, const QByteArray& name, const QByteArray& password, int timeoutMs);

// The first argument that makes this executable a lobby server instead of
// a benchmark: HOST_LOBBY DATABASE MAX_CONNECTIONS.
constexpr const char* kHostLobby = "--host-lobby";
int HostLobby(int argc, char** argv);

QByteArray LoginMessage(const QByteArray& name, const QByteArray& password);

}  // namespace LoadBench
