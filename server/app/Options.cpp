#include "server/app/Options.h"

#include "core/BuildSettings.h"
#include "core/Numbers.h"

#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

namespace lobbyd {

using namespace Qt::StringLiterals;

QString DefaultDatabasePath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(u"lobby.sqlite"_s);
}

// "127.0.0.1:8080", "[::1]:8080"; "localhost" stands for 127.0.0.1.
std::optional<HttpAddress> ParseHttpAddress(const QString& text) {
  const qsizetype colon = text.lastIndexOf(u':');
  if (colon <= 0) return std::nullopt;
  QString host = text.first(colon);
  if (host.startsWith(u'[') && host.endsWith(u']')) host = host.sliced(1, host.size() - 2);
  const QHostAddress address = host == u"localhost"_s ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(host);
  const QString digits = text.sliced(colon + 1);
  bool numeric = !digits.isEmpty() && digits.size() <= 5;
  for (const QChar c : digits) numeric = numeric && c >= u'0' && c <= u'9';
  const int port = numeric ? digits.toInt() : -1;
  if (address.isNull() || port < 0 || port > 65535) return std::nullopt;
  return HttpAddress{address, quint16(port)};
}

std::optional<Options> ParseOptions(const QStringList& arguments, QString* error, QString* exitMessage) {
  QCommandLineParser parser;
  parser.setApplicationDescription(u"The Vintrel lobby server."_s);
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption listen(u"listen"_s, u"Address to listen on (default 127.0.0.1)."_s, u"ADDR"_s,
                                  u"127.0.0.1"_s);
  const QCommandLineOption port(u"port"_s, u"Port to listen on (default %1)."_s.arg(BuildSettings::kServerPort), u"N"_s,
                                QString::number(BuildSettings::kServerPort));
  const QCommandLineOption db(
      u"db"_s,
      u"The database: an SQLite file (default %1), or a PostgreSQL server as a URI,"
      " postgresql://USER:PASSWORD@HOST:PORT/DATABASE; servers given the same one are one lobby."_s.arg(
          DefaultDatabasePath()),
      u"PATH|URI"_s);
  const QCommandLineOption grant(u"grant"_s, u"Set the staff level (0 to 4) of account NAME, then exit."_s, u"NAME"_s);
  const QCommandLineOption cheapHashing(u"test-hash-cost"_s,
                                        u"Hash new passwords with libsodium's minimum cost (tests only)."_s);
  const QCommandLineOption heartbeat(
      u"heartbeat"_s,
      u"With PostgreSQL: how often this server writes that it is alive, in ms (default 5000). A server silent for"
      " four of these is taken for dead, and its players leave every list."_s,
      u"MS"_s, u"5000"_s);
  const QCommandLineOption maxConnections(
      u"max-connections"_s,
      u"How many connections this server holds at once (default 1000), also the player limit it announces; at most"
      " what its open-file limit allows."_s,
      u"N"_s, u"1000"_s);
  const QCommandLineOption roomSize(u"room-size"_s, u"How many players a room holds (default 200)."_s, u"N"_s,
                                    u"200"_s);
  const QCommandLineOption http(
      u"http"_s,
      u"Serve GET /health (for a load balancer) and GET /metrics (Prometheus) on ADDR:PORT; off by default."_s,
      u"ADDR:PORT"_s);
  const QCommandLineOption tlsCertificate(
      u"tls-cert"_s,
      u"Serve TLS with this PEM certificate (its chain after it) to clients that ask for it, on the same port."_s,
      u"FILE"_s);
  const QCommandLineOption tlsKey(u"tls-key"_s, u"The PEM private key of --tls-cert, unencrypted."_s, u"FILE"_s);
  const QCommandLineOption requireTls(u"require-tls"_s, u"Refuse clients that do not use TLS."_s);
  const QCommandLineOption noTls(u"no-tls"_s,
                                 u"Plain connections only: no self-signed certificate in the default data folder."_s);
  parser.addOptions(
      {listen, port, db, grant, cheapHashing, heartbeat, maxConnections, tlsCertificate, tlsKey, requireTls, noTls, http});
  parser.addOption(roomSize);
  parser.addPositionalArgument(u"LEVEL"_s, u"The level for --grant."_s, u"[LEVEL]"_s);
  if (!parser.parse(arguments)) {
    *error = parser.errorText();
    return std::nullopt;
  }
  if (parser.isSet(help)) {
    *exitMessage = parser.helpText();
    return std::nullopt;
  }

  Options o;
  const QString address = parser.value(listen);
  o.listen = address == u"localhost"_s ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(address);
  if (o.listen.isNull()) {
    *error = u"--listen needs an IP address, not \"%1\"."_s.arg(address);
    return std::nullopt;
  }
  const std::optional<std::int32_t> n = Numbers::StrictLong(parser.value(port));
  if (!n || *n < 0 || *n > 65535) {
    *error = u"--port needs a number from 0 to 65535."_s;
    return std::nullopt;
  }
  o.port = quint16(*n);
  const std::optional<std::int32_t> beat = Numbers::StrictLong(parser.value(heartbeat));
  if (!beat || *beat < 10 || *beat > 60'000) {
    *error = u"--heartbeat needs a number of milliseconds from 10 to 60000."_s;
    return std::nullopt;
  }
  o.heartbeatMs = *beat;
  const std::optional<std::int32_t> most = Numbers::StrictLong(parser.value(maxConnections));
  if (!most || *most < 1 || *most > kMostConnections) {
    *error = u"--max-connections needs a number from 1 to %1."_s.arg(kMostConnections);
    return std::nullopt;
  }
  o.maxConnections = *most;
  const std::optional<std::int32_t> seats = Numbers::StrictLong(parser.value(roomSize));
  if (!seats || *seats < 1 || *seats > kMostConnections) {
    *error = u"--room-size needs a number from 1 to %1."_s.arg(kMostConnections);
    return std::nullopt;
  }
  o.roomSize = *seats;
  if (parser.isSet(http)) {
    o.http = ParseHttpAddress(parser.value(http));
    if (!o.http) {
      *error =
          u"--http needs ADDR:PORT, an IP address and a port from 0 to 65535, not \"%1\"."_s.arg(parser.value(http));
      return std::nullopt;
    }
  }
  o.databasePath = parser.isSet(db) ? parser.value(db) : DefaultDatabasePath();
  o.minimumHashCost = parser.isSet(cheapHashing);
  o.tlsCertificate = parser.value(tlsCertificate);
  o.tlsKey = parser.value(tlsKey);
  o.requireTls = parser.isSet(requireTls);
  o.noTls = parser.isSet(noTls);
  if (o.tlsCertificate.isEmpty() != o.tlsKey.isEmpty()) {
    *error = u"--tls-cert and --tls-key go together."_s;
    return std::nullopt;
  }
  if (o.noTls && (o.requireTls || !o.tlsCertificate.isEmpty())) {
    *error = u"--no-tls cannot go with --tls-cert, --tls-key or --require-tls."_s;
    return std::nullopt;
  }
  if (o.requireTls && o.tlsCertificate.isEmpty() && o.databasePath != DefaultDatabasePath()) {
    *error = u"--require-tls needs --tls-cert and --tls-key with a database outside the default data folder."_s;
    return std::nullopt;
  }
  const QStringList rest = parser.positionalArguments();
  if (parser.isSet(grant)) {
    const std::optional<std::uint8_t> level = rest.size() == 1 ? Numbers::StrictByte(rest[0]) : std::nullopt;
    if (!level || *level > 4) {
      *error = u"--grant NAME LEVEL needs a level from 0 to 4."_s;
      return std::nullopt;
    }
    o.grant = Grant{parser.value(grant), *level};
  } else if (!rest.isEmpty()) {
    *error = u"Unexpected argument \"%1\"."_s.arg(rest[0]);
    return std::nullopt;
  }
  return o;
}

}  // namespace lobbyd
