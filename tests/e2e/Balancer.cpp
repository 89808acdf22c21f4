#include "Balancer.h"

#include "WaitUntil.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace {

QString haproxy() { return QStandardPaths::findExecutable(u"haproxy"_s, {u"/usr/sbin"_s, u"/usr/bin"_s}); }

// A port nobody holds this instant; HAProxy takes it a moment later.
int freePort() {
  QTcpServer probe;
  return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

QString shippedConfiguration() {
  QFile file(QStringLiteral(VINTREL_SOURCE_DIR "/packaging/haproxy/vintrel-lobby.cfg"));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

std::optional<QString> Balancer::unavailable() {
  if (haproxy().isEmpty()) return u"HAProxy is not installed (scripts/bootstrap installs it)"_s;
  return std::nullopt;
}

Balancer::Balancer(const QList<Backend>& backends) {
  QString config = shippedConfiguration();
  QString servers;
  for (int i = 0; i < backends.size(); ++i) {
    // From an address of its own, so that only the balancer's connections
    // carry the PROXY header the servers wait for from it.
    servers += u"    server lobby%1 127.0.0.1:%2 source %4 check port %3\n"_s.arg(i + 1).arg(backends[i].port).arg(
        backends[i].httpPort).arg(QLatin1StringView(kSourceAddress));
  }
  config.replace(QRegularExpression(u"(    server [^\n]*\n)+"_s), servers);
  // Quick to see a server go, but not fooled by one check slowed by a busy
  // machine.
  config.replace(u"inter 2s fall 2 rise 2"_s, u"inter 100ms fall 3 rise 1"_s);
  config.replace(u"    maxconn 9900\n"_s, u"    maxconn 1000\n"_s);
  for (int attempt = 0; attempt < 5 && port_ == 0; ++attempt) {
    const int port = freePort();
    QString withPort = config;
    withPort.replace(u"bind 0.0.0.0:16246"_s, u"bind 127.0.0.1:%1"_s.arg(port));
    const QString path = dir_.filePath(u"haproxy.cfg"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(withPort.toUtf8()) < 0) return;
    file.close();
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(haproxy(), {u"-db"_s, u"-f"_s, path});
    const bool listening = waitUntil(
        [&] {
          if (process_.state() == QProcess::NotRunning) return true;
          QTcpSocket probe;
          probe.connectToHost(QHostAddress::LocalHost, quint16(port));
          return probe.waitForConnected(100);
        },
        10000);
    if (listening && process_.state() == QProcess::Running) port_ = port;
    if (port_ == 0) log();  // kept for the failure's message; try another port
  }
}

Balancer::~Balancer() {
  process_.terminate();
  if (!process_.waitForFinished(5000)) process_.kill();
  process_.waitForFinished(1000);
}

QString Balancer::log() {
  log_ += QString::fromUtf8(process_.readAll());
  return log_;
}
