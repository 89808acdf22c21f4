/*
 * Runs a lobby server as a child process and gives the benchmark rows the means to prepare,
 * measure and log in to it. Accounts go into the database before the server starts; launch() then
 * learns the port from the server's log, and later calls use that port, the process id and the
 * remembered database target. Memory and CPU figures come from /proc, so they describe the child
 * and not the benchmark. The waits for the port and for login answers go through PumpUntil, which
 * keeps Qt's events moving.
 */
#include "lobby_load_bench_support.h"

#include "lobby_load_bench_crowd_parts.h"
#include "server/store/Accounts.h"
#include "server/store/Database.h"
#include "support/Wire.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>

#include <sodium.h>
#include <unistd.h>

#include <chrono>

namespace LoadBench {

using namespace Qt::StringLiterals;

QString serverPath = QStringLiteral(LOBBYD_PATH);
bool realHashing = false;
QString lobbyHostPath;

// Taken from the steady clock, so only the difference between two readings means anything.
qint64 NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The caller owns the clock, so several waits can share one deadline. `done` is tested before the
// deadline: a condition that already holds succeeds even when time is up.
bool PumpUntil(const std::function<bool()>& done, const QElapsedTimer& clock, int deadlineMs) {
  while (!done()) {
    if (clock.elapsed() > deadlineMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // processEvents returns at once when nothing is pending, so without this pause the loop would
    // spin on a core.
    if (!done()) QThread::usleep(100);
  }
  return true;
}

void PumpFor(int ms) {
  QElapsedTimer clock;
  clock.start();
  PumpUntil([] { return false; }, clock, ms);
}

QByteArray HashOf(const QByteArray& password, bool interactive) {
  const auto ops = interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN;
  const auto mem = interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN;
  QByteArray out(crypto_pwhash_STRBYTES, '\0');
  if (crypto_pwhash_str(out.data(), password.constData(), std::size_t(password.size()), ops, mem) != 0)
    qFatal("hashing failed");
  // The buffer has a fixed size and is padded with zeros; only the text before the first zero is
  // the hash.
  return out.left(qsizetype(qstrlen(out.constData())));
}

QHostAddress LoopbackAddress(int n) { return QHostAddress(quint32(0x7F000000u + quint32(n))); }

ServerProcess::~ServerProcess() { stop(); }

std::optional<QString> WriteAccounts(const QString& target, const QList<NewAccount>& accounts) {
  lobbyd::Database db;
  QString error;
  if (!db.open(target, &error)) return error;
  lobbyd::Accounts store(db);
  for (const NewAccount& a : accounts) store.create(a.name, a.hash, {}, QDate::currentDate());
  return std::nullopt;
}

std::optional<QString> ServerProcess::start(const QList<NewAccount>& accounts, bool cheapHashing) {
  if (auto error = WriteAccounts(target_, accounts)) return error;
  return startOn(target_, cheapHashing);
}

// Port 0 lets the system pick a free port, which launch() then reads from the log.
std::optional<QString> ServerProcess::startOn(const QString& target, bool cheapHashing) {
  target_ = target;
  QStringList arguments{u"--port"_s, u"0"_s, u"--db"_s, target_};
  if (cheapHashing) arguments << u"--test-hash-cost"_s;
  return launch(serverPath, arguments);
}

std::optional<QString> ServerProcess::startHostOn(const QString& target, int maxConnections) {
  target_ = target;
  return launch(lobbyHostPath.isEmpty() ? QCoreApplication::applicationFilePath() : lobbyHostPath,
                {QString::fromLatin1(kHostLobby), target_, QString::number(maxConnections)});
}

std::optional<QString> ServerProcess::launch(const QString& program, const QStringList& arguments) {
  // Into a file, not a pipe: a row that does not run Qt's event loop (the
  // raw crowd) would leave a pipe full and the server blocked on its log.
  QFile log(dir_.filePath(u"server.log"_s));
  process_.setStandardOutputFile(log.fileName());
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Runs in the child between fork and exec, so the benchmark's own process is unaffected.
  process_.setChildProcessModifier([] { PinTo(serverCores); });
  process_.start(program, arguments);
  QElapsedTimer clock;
  clock.start();
  const QRegularExpression listening(u"listening on [^ ]+:(\\d+)"_s);
  PumpUntil(
      [&] {
        // Besides pacing the loop, this lets QProcess notice an exit, which the state test below
        // depends on.
        process_.waitForFinished(10);
        if (!log.isOpen()) log.open(QIODevice::ReadOnly);
        const auto match = listening.match(QString::fromLatin1(log.isOpen() ? log.readAll() : QByteArray()));
        if (match.hasMatch()) port_ = quint16(match.captured(1).toUInt());
        // Back to the start, so the next pass matches against the whole log and not only what was
        // added since.
        log.seek(0);
        // A server that exits early ends the wait at once instead of using up the 20 seconds.
        return port_ != 0 || process_.state() == QProcess::NotRunning;
      },
      clock, 20'000);
  if (port_ == 0) return u"the server did not start"_s;
  return std::nullopt;
}

qint64 ServerProcess::statusKiB(const char* field) const {
  QFile status(u"/proc/%1/status"_s.arg(process_.processId()));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QRegularExpression line(QString::fromLatin1(field) + u":\\s+(\\d+) kB"_s);
  const auto match = line.match(QString::fromLatin1(status.readAll()));
  return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

double ServerProcess::cpuSeconds() const {
  QFile stat(u"/proc/%1/stat"_s.arg(process_.processId()));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  // After the command's closing parenthesis: state is field 3, utime 14, stime 15.
  const QByteArray text = stat.readAll();
  // The command name may itself hold spaces or parentheses, hence the last one. Skipping it and
  // the space puts field 3 at index 0, so utime (14) is at 11 and stime (15) at 12. Both count
  // clock ticks: at 100 a second, 250 ticks are 2.5 s.
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

qint64 ServerProcess::residentKiB() const { return statusKiB("VmRSS"); }
qint64 ServerProcess::peakResidentKiB() const { return statusKiB("VmHWM"); }

int ServerProcess::accountCount() const {
  lobbyd::Database db;
  QString error;
  if (!db.open(target_, &error)) return -1;
  return lobbyd::Accounts(db).count();
}

// Asks politely first and kills only after five seconds; the last wait collects the killed
// process. Calling it again, as the destructor may, does nothing.
void ServerProcess::stop() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(5000)) process_.kill();
  process_.waitForFinished(1000);
}

QByteArray LoginMessage(const QByteArray& name, const QByteArray& password) {
  return name + Wire::Login(name, password);
}

std::optional<LoginAnswer> AnswerToLogin(quint16 port, const QHostAddress& from, const QByteArray& login,
                                         int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  QTcpSocket socket;
  // Must come before connecting, since it fixes the source address the server sees; port 0 leaves
  // the port to the system.
  socket.bind(from, 0);
  socket.connectToHost(QHostAddress::LocalHost, port);
  bool sent = false;
  QByteArray received;
  const bool answered = PumpUntil(
      [&] {
        if (!sent && socket.state() == QAbstractSocket::ConnectedState) {
          socket.write(login);
          sent = true;
        }
        // Answers may come in pieces, so they are gathered across passes. Reading before the state
        // test keeps what the server sent just before closing.
        received += socket.readAll();
        // The zero is part of the searched text, so a message counts only once its terminator has
        // arrived.
        return received.contains("loginok\0"_ba) || received.contains("alertmsg\0"_ba) ||
               socket.state() == QAbstractSocket::UnconnectedState;
      },
      clock, timeoutMs);
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  socket.abort();
  if (!answered) return std::nullopt;
  if (received.contains("loginok\0"_ba)) return LoginAnswer{seconds, true};
  if (received.contains("alertmsg\0"_ba)) return LoginAnswer{seconds, false};
  // Reached when the connection ended with neither answer received.
  return std::nullopt;
}

std::optional<double> TimedLogin(quint16 port, const QByteArray& name, const QByteArray& password, int timeoutMs) {
  const auto answer =
      AnswerToLogin(port, QHostAddress(QHostAddress::LocalHost), LoginMessage(name, password), timeoutMs);
  if (!answer || !answer->accepted) return std::nullopt;
  return answer->seconds;
}

}  // namespace LoadBench
