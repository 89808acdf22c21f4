/*
 * Runs the lobby server executable as a child process and learns its state from what it prints.
 * The constructors and restart() choose the arguments, and start() launches the process and polls
 * until the log names a listening port or the process ends. log() moves new output into log_,
 * which keeps the whole text of the run, and both ports are parsed from it. A failed start leaves
 * port_ at 0, so started() must be checked before the port is used.
 */
#include "LobbyServerProcess.h"

#include "LoopbackPeer.h"

#include <QDir>
#include <QRegularExpression>

#include <csignal>

using namespace Qt::StringLiterals;

// target_ is built from dir_, so dir_ has to stay declared before it in the class.
LobbyServerProcess::LobbyServerProcess(int port) : target_(QDir(dir_.path()).filePath(u"lobby.sqlite"_s)) {
  start(arguments({u"--listen"_s, u"127.0.0.1"_s, u"--port"_s, QString::number(port), u"--test-hash-cost"_s}));
}

LobbyServerProcess::LobbyServerProcess(const QString& target, const QStringList& options) : target_(target) {
  start(arguments(QStringList{u"--listen"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s, u"--test-hash-cost"_s} + options));
}

// target_ stays empty, so arguments() adds no --db, and a later grant() falls back to the default
// database as well.
LobbyServerProcess::LobbyServerProcess(DefaultDataFolder) {
  start({u"--listen"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s, u"--test-hash-cost"_s});
}

void LobbyServerProcess::start(const QStringList& arguments) {
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.start(QStringLiteral(VINTREL_LOBBYD_PATH), arguments);
  static const QRegularExpression listening(u"listening on [0-9.]+:(\\d+)"_s);
  waitUntil(
      [&] {
        const QRegularExpressionMatch match = listening.match(log());
        if (match.hasMatch()) port_ = match.captured(1).toInt();
        // A server that exits early ends the wait at once instead of using up the timeout.
        return port_ > 0 || process_.state() == QProcess::NotRunning;
      },
      20000);
}

LobbyServerProcess::~LobbyServerProcess() { stop(); }

void LobbyServerProcess::stop() {
  process_.terminate();
  if (!process_.waitForFinished(5000)) process_.kill();
  process_.waitForFinished(1000);
}

// The same arguments, but any free port: the old one may still be held.
// The old server goes as a crash would: stopped cleanly it would tell its
// players to log in again first, and they would not see a lost connection.
bool LobbyServerProcess::restart() {
  // These are the full arguments of the last start, --db included, so they go straight to start()
  // and not through arguments() again.
  QStringList arguments = process_.arguments();
  kill();
  log();  // what the old run wrote last, read and let go
  // With the old text left in log_, start() would match the previous run's listening line and
  // report its port.
  log_.clear();
  port_ = 0;
  if (const qsizetype port = arguments.indexOf(u"--port"_s); port >= 0 && port + 1 < arguments.size())
    arguments[port + 1] = u"0"_s;
  start(arguments);
  return started();
}

QString LobbyServerProcess::log() {
  log_ += QString::fromUtf8(process_.readAll());
  return log_;
}

bool LobbyServerProcess::grant(const QString& name, int level) {
  QProcess grant;
  grant.start(QStringLiteral(VINTREL_LOBBYD_PATH), arguments({u"--grant"_s, name, QString::number(level)}));
  return grant.waitForFinished(20000) && grant.exitStatus() == QProcess::NormalExit && grant.exitCode() == 0;
}

// On a timeout the process is left running and the result is false. An end by an unhandled signal
// counts as CrashExit and is false too.
bool LobbyServerProcess::terminate(int timeoutMs) {
  process_.terminate();
  const bool ended = process_.waitForFinished(timeoutMs);
  log();
  return ended && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

int LobbyServerProcess::httpPort() {
  static const QRegularExpression http(u"health and metrics on http://[0-9.]+:(\\d+)/"_s);
  const QRegularExpressionMatch match = http.match(log());
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

void LobbyServerProcess::kill() {
  // Waiting matters to restart(): a QProcess that is still running cannot be started again.
  process_.kill();
  process_.waitForFinished(5000);
}

QStringList LobbyServerProcess::arguments(const QStringList& extra) const {
  if (target_.isEmpty()) return extra;
  return QStringList{u"--db"_s, target_} + extra;
}

void LobbyServerProcess::signal(int number) {
  // Without a running process processId() is 0, and kill(0, ...) would signal the test's own
  // process group.
  if (process_.state() == QProcess::Running) ::kill(pid_t(process_.processId()), number);
}
