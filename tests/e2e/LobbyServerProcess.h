#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The real vintrel-lobbyd executable with a database of its own, started for
// one test and stopped with it.
class LobbyServerProcess {
 public:
  // Port 0: any free port, read back from the server's log.
  explicit LobbyServerProcess(int port = 0);
  // On the database `target` (a file or a PostgreSQL URI), with more options.
  LobbyServerProcess(const QString& target, const QStringList& options);
  // As scripts/run starts it: on its default data folder (under the test's
  // own XDG_DATA_HOME), but on any free port.
  struct DefaultDataFolder {};
  explicit LobbyServerProcess(DefaultDataFolder);
  ~LobbyServerProcess();

  bool started() const { return port_ > 0; }
  int port() const { return port_; }
  // Everything the server logged so far.
  QString log();
  // Runs --grant on the same database.
  bool grant(const QString& name, int level);
  // Ends it at once, as a crash would: no goodbye to anyone.
  void kill();
  // Sends SIGTERM and waits up to `timeoutMs` for the server to end; true
  // when it ended by itself with status 0.
  bool terminate(int timeoutMs);
  // Sends the signal (SIGHUP, ...) to the running server.
  void signal(int number);
  // The port of --http ADDR:0, read from the log; 0 without one.
  int httpPort();
  // Kills the server and starts it again on the same database, on any free
  // port; log() then holds what the new run logged.
  bool restart();

 private:
  void start(const QStringList& arguments);
  void stop();
  QStringList arguments(const QStringList& extra) const;

  QTemporaryDir dir_;
  QString target_;
  QProcess process_;
  QString log_;
  int port_ = 0;
};
