#include "LobbyServerProcess.h"

#include "LoopbackPeer.h"

#include <QDir>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

LobbyServerProcess::LobbyServerProcess(int port) { start(port); }

void LobbyServerProcess::start(int port) {
  port_ = 0;
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.start(QStringLiteral(VINTREL_LOBBYD_PATH),
                 arguments({u"--listen"_s, u"127.0.0.1"_s, u"--port"_s, QString::number(port), u"--test-hash-cost"_s}));
  static const QRegularExpression listening(u"listening on [0-9.]+:(\\d+)"_s);
  const qsizetype from = log().size();  // a restart reads its own line
  waitUntil(
      [&] {
        const QRegularExpressionMatch match = listening.match(log(), from);
        if (match.hasMatch()) port_ = match.captured(1).toInt();
        return port_ > 0 || process_.state() == QProcess::NotRunning;
      },
      20000);
}

void LobbyServerProcess::stop() {
  process_.terminate();
  if (!process_.waitForFinished(5000)) process_.kill();
  process_.waitForFinished(1000);
  log();
}

bool LobbyServerProcess::restart() {
  stop();
  start(0);
  return started();
}

LobbyServerProcess::~LobbyServerProcess() { stop(); }

QString LobbyServerProcess::log() {
  log_ += QString::fromUtf8(process_.readAll());
  return log_;
}

bool LobbyServerProcess::grant(const QString& name, int level) {
  QProcess grant;
  grant.start(QStringLiteral(VINTREL_LOBBYD_PATH), arguments({u"--grant"_s, name, QString::number(level)}));
  return grant.waitForFinished(20000) && grant.exitStatus() == QProcess::NormalExit && grant.exitCode() == 0;
}

QStringList LobbyServerProcess::arguments(const QStringList& extra) const {
  return QStringList{u"--db"_s, QDir(dir_.path()).filePath(u"lobby.sqlite"_s)} + extra;
}
