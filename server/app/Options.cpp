/*
 * Defines the options the server knows and the rules for combining them. Each row of OptionTable()
 * has an apply function that puts one value into Options and returns an error text, or an empty
 * string when the value is accepted. The parser applies the rows in table order, then calls
 * CheckOptionsTogether, which refuses options that clash and completes --grant and --kick from the
 * positional arguments. DefaultDatabasePath is the default for --db and also the mark of the
 * default setup, against which the TLS rules compare databasePath.
 */
#include "server/app/Options.h"

#include "core/BuildSettings.h"
#include "core/Numbers.h"
#include "server/app/OptionTable.h"

#include <QDir>
#include <QStandardPaths>

namespace lobbyd {

using namespace Qt::StringLiterals;

QString DefaultDatabasePath() {
  // AppDataLocation includes the organization and application names, so both must be set on
  // QCoreApplication before the first call, or the path comes out different; main() sets them
  // before it parses the options.
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(u"lobby.sqlite"_s);
}

// "127.0.0.1:8080", "[::1]:8080"; "localhost" stands for 127.0.0.1.
std::optional<HttpAddress> ParseHttpAddress(const QString& text) {
  // The last colon splits, because an IPv6 address has colons of its own: "[::1]:8080" gives
  // "[::1]" and "8080".
  const qsizetype colon = text.lastIndexOf(u':');
  // Refuses both a text without a colon (-1) and one with an empty host (0), such as ":8080".
  if (colon <= 0) return std::nullopt;
  QString host = text.first(colon);
  if (host.startsWith(u'[') && host.endsWith(u']')) host = host.sliced(1, host.size() - 2);
  // QHostAddress reads literal addresses and looks up no names, so "localhost" needs a case of its
  // own, and another host name gives a null address that is refused below.
  const QHostAddress address = host == u"localhost"_s ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(host);
  const QString digits = text.sliced(colon + 1);
  // toInt() alone would also take a sign, as in "+80", so the characters are checked first. At
  // most five digits cannot overflow an int: "99999" converts and then fails the range check.
  bool numeric = !digits.isEmpty() && digits.size() <= 5;
  for (const QChar c : digits) numeric = numeric && c >= u'0' && c <= u'9';
  const int port = numeric ? digits.toInt() : -1;
  if (address.isNull() || port < 0 || port > 65535) return std::nullopt;
  return HttpAddress{address, quint16(port)};
}

namespace {

// --who, --kick NAME, --ban NAME, --announce TEXT: one of them at a time.
OptionRow::Apply lobbyCommand(LobbyCommand::Kind kind) {
  return [kind](Options& o, const QString& v) {
    // Reached when two different commands are given, such as --who with --ban. The same one given
    // twice is applied once, with its last value.
    if (o.lobbyCommand) return u"--who, --kick, --ban and --announce go one at a time."_s;
    // The one value goes into either the text or the name: --announce Hi gives an empty name and
    // the text "Hi", --ban Ann the name "Ann" and no text. The reason for a kick is filled in
    // later, by CheckOptionsTogether.
    o.lobbyCommand = LobbyCommand{kind, kind == LobbyCommand::Kind::Announce ? QString() : v,
                                  kind == LobbyCommand::Kind::Announce ? v : QString()};
    return QString();
  };
}

}  // namespace

const std::vector<OptionRow>& OptionTable() {
  using Shown = OptionRow::Shown;
  using Given = OptionRow::Given;
  using Times = OptionRow::Times;
  // Built on the first call and shared by the later ones. The help of --db includes the default
  // path, which is therefore fixed at that moment.
  static const std::vector<OptionRow> rows = {
      {u"listen"_s, u"ADDR"_s, u"Address to listen on (default 127.0.0.1)."_s,
       [](Options& o, const QString& v) {
         // A text that is not an IP address gives a null QHostAddress, which the next line
         // reports.
         o.listen = v == u"localhost"_s ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(v);
         return o.listen.isNull() ? u"--listen needs an IP address, not \"%1\"."_s.arg(v) : QString();
       }},
      {u"port"_s, u"N"_s, u"Port to listen on (default %1)."_s.arg(BuildSettings::kServerPort),
       [](Options& o, const QString& v) {
         const std::optional<std::int32_t> n = Numbers::StrictLong(v);
         // The range is checked before the cast, since quint16 would turn 65536 into 0 without a
         // word.
         if (!n || *n < 0 || *n > 65535) return u"--port needs a number from 0 to 65535."_s;
         o.port = quint16(*n);
         return QString();
       }},
      {u"db"_s, u"PATH|URI"_s,
       u"The database: an SQLite file (default %1), or a PostgreSQL server as a URI,"
       " postgresql://USER@HOST:PORT/DATABASE?passfile=FILE (or the password in PGPASSWORD); servers given the"
       " same one are one lobby."_s.arg(DefaultDatabasePath()),
       Text(&Options::databasePath)},
      {u"heartbeat"_s, u"MS"_s,
       u"With PostgreSQL: how often this server writes that it is alive, in ms (default 5000). A server silent for"
       " four of these is taken for dead, and its players leave every list."_s,
       WholeNumber(&Options::heartbeatMs, 10, 60'000,
                   u"--heartbeat needs a number of milliseconds from 10 to 60000."_s)},
      {u"max-connections"_s, u"N"_s,
       u"How many connections this server holds at once (default 1000), also the player limit it announces; at most"
       " what its open-file limit allows."_s,
       WholeNumber(&Options::maxConnections, 1, kMostConnections,
                   u"--max-connections needs a number from 1 to %1."_s.arg(kMostConnections))},
      {u"room-size"_s, u"N"_s, u"How many players a room holds (default 200)."_s,
       WholeNumber(&Options::roomSize, 1, kMostConnections,
                   u"--room-size needs a number from 1 to %1."_s.arg(kMostConnections))},
      {u"history-lines"_s, u"N"_s,
       u"How many of the lobby's last lines a player who arrives is shown (default 50), and a room's on joining."_s,
       WholeNumber(&Options::historyLines, 0, 200, u"--history-lines needs a number from 0 to 200."_s)},
      {u"history-days"_s, u"N"_s,
       u"How many days the lines everyone saw are kept (default 7); 0 keeps none and offers no history."_s,
       WholeNumber(&Options::historyDays, 0, 3650, u"--history-days needs a number of days from 0 to 3650."_s)},
      {u"http"_s, u"ADDR:PORT"_s,
       u"Serve GET /health (for a load balancer) and GET /metrics (Prometheus) on ADDR:PORT; off by default."_s,
       [](Options& o, const QString& v) {
         o.http = ParseHttpAddress(v);
         return o.http ? QString()
                       : u"--http needs ADDR:PORT, an IP address and a port from 0 to 65535, not \"%1\"."_s.arg(v);
       }},
      {u"tls-cert"_s, u"FILE"_s,
       u"Serve TLS with this PEM certificate (its chain after it) to clients that ask for it, on the same port."_s,
       Text(&Options::tlsCertificate)},
      {u"tls-key"_s, u"FILE"_s, u"The PEM private key of --tls-cert, unencrypted."_s, Text(&Options::tlsKey)},
      {u"require-tls"_s, {}, u"Refuse clients that do not use TLS."_s, Switch(&Options::requireTls)},
      {u"no-tls"_s,
       {},
       u"Plain connections only: no self-signed certificate in the default data folder."_s,
       Switch(&Options::noTls)},
      {u"proxy-from"_s, u"ADDR[/BITS]"_s,
       u"Connections from this balancer (an address, or a network ADDR/BITS) start with a PROXY protocol header,"
       " version 1 or 2, naming the client; repeatable (in a --config file: several, split by spaces). Off by"
       " default."_s,
       [](Options& o, const QString& v) {
         return o.proxyFrom.add(v) ? QString() : u"--proxy-from needs an IP address or ADDR/BITS, not \"%1\"."_s.arg(v);
       },
       Shown::Always, Given::Anywhere, Times::Repeatable},
      {u"log-level"_s, u"LEVEL"_s,
       u"Log lines of this severity and above: debug, info (the default), warning or error."_s,
       [](Options& o, const QString& v) {
         const std::optional<Severity> least = ParseSeverity(v);
         if (least) o.log.least = *least;
         return least ? QString() : u"--log-level needs debug, info, warning or error, not \"%1\"."_s.arg(v);
       }},
      {u"log-format"_s, u"FORMAT"_s, u"text (the default) or json, one object per line for a log collector."_s,
       [](Options& o, const QString& v) {
         const std::optional<LogFormat> format = ParseLogFormat(v);
         if (format) o.log.format = *format;
         return format ? QString() : u"--log-format needs text or json, not \"%1\"."_s.arg(v);
       }},
      {u"log-file"_s, u"FILE"_s,
       u"Append the log to FILE instead of standard output; SIGHUP opens it anew (after a rotation)."_s,
       [](Options& o, const QString& v) {
         o.log.file = v;
         return QString();
       }},
      {u"grant"_s, u"NAME"_s, u"Set the staff level (0 to 4) of account NAME, then exit."_s,
       [](Options& o, const QString& v) {
         // The -1 lies outside the valid 0 to 4 and stands until CheckOptionsTogether puts the
         // real level in its place or refuses the command line.
         o.grant = Grant{v, -1};  // the level is the positional argument
         return QString();
       },
       Shown::Always, Given::CommandLineOnly},
      {u"backup"_s, u"FILE"_s,
       u"Copy the lobby's SQLite file, while its server runs, into FILE (a consistent copy), then exit."_s,
       Text(&Options::backupTo), Shown::Always, Given::CommandLineOnly},
      {u"copy-to"_s, u"URI"_s,
       u"Copy the lobby of the SQLite file --db names into the empty PostgreSQL database URI, then exit."_s,
       Text(&Options::copyTo), Shown::Always, Given::CommandLineOnly},
      {u"who"_s,
       {},
       u"Print who is online in the running lobby (on PostgreSQL), then exit."_s,
       lobbyCommand(LobbyCommand::Kind::Who),
       Shown::Always,
       Given::CommandLineOnly},
      {u"kick"_s, u"NAME"_s,
       u"End the session of player NAME in the running lobby (on PostgreSQL), telling them the reason given after"
       " NAME, if any; then exit."_s,
       lobbyCommand(LobbyCommand::Kind::Kick), Shown::Always, Given::CommandLineOnly},
      {u"ban"_s, u"NAME"_s, u"Ban the account NAME and end their session in the running lobby, then exit."_s,
       lobbyCommand(LobbyCommand::Kind::Ban), Shown::Always, Given::CommandLineOnly},
      {u"announce"_s, u"TEXT"_s,
       u"Send TEXT as a global line to every player of the running lobby (on PostgreSQL), then exit."_s,
       lobbyCommand(LobbyCommand::Kind::Announce), Shown::Always, Given::CommandLineOnly},
      {u"test-hash-cost"_s,
       {},
       u"Hash new passwords with libsodium's minimum cost (tests only)."_s,
       Switch(&Options::minimumHashCost),
       Shown::TestsOnly},
  };
  return rows;
}

QString CheckOptionsTogether(Options& o, const QStringList& positional) {
  // The two tests differ exactly when one file of the pair is given without the other.
  if (o.tlsCertificate.isEmpty() != o.tlsKey.isEmpty()) return u"--tls-cert and --tls-key go together."_s;
  // Looking at the certificate covers the key too, because the check above leaves them both given
  // or both empty.
  if (o.noTls && (o.requireTls || !o.tlsCertificate.isEmpty()))
    return u"--no-tls cannot go with --tls-cert, --tls-key or --require-tls."_s;
  // On the default database the server makes its own certificate, so --require-tls can stand alone
  // there. The paths are compared as text: the same file spelled another way counts as another
  // database.
  if (o.requireTls && o.tlsCertificate.isEmpty() && o.databasePath != DefaultDatabasePath())
    return u"--require-tls needs --tls-cert and --tls-key with a database outside the default data folder."_s;
  // Each kind of command adds one, so --backup with --who counts 2 and is refused.
  const int commands = int(o.grant.has_value()) + int(!o.backupTo.isEmpty()) + int(!o.copyTo.isEmpty()) +
                       int(o.lobbyCommand.has_value());
  if (commands > 1) return u"--grant, --backup, --copy-to and the lobby's commands go one at a time."_s;
  if (o.lobbyCommand && o.lobbyCommand->kind == LobbyCommand::Kind::Kick) {
    // "--kick Ann too loud" leaves "too" and "loud" as positional arguments, joined here to "too
    // loud"; without them the reason is empty. The return that follows keeps them from being
    // refused as unexpected further down.
    o.lobbyCommand->text = positional.join(u' ');  // the reason
    return {};
  }
  if (o.grant) {
    // Exactly one argument must follow: "--grant Ann 3" gives level 3, while a missing level or a
    // second argument leaves this empty and is refused.
    const std::optional<std::uint8_t> level =
        positional.size() == 1 ? Numbers::StrictByte(positional[0]) : std::nullopt;
    if (!level || *level > 4) return u"--grant NAME LEVEL needs a level from 0 to 4."_s;
    o.grant->level = *level;
  } else if (!positional.isEmpty()) {
    // Nothing else takes positional arguments, so an announcement of several words has to be
    // quoted: "--announce Hello all" takes "Hello" as the text and is refused for "all".
    return u"Unexpected argument \"%1\"."_s.arg(positional[0]);
  }
  return {};
}

}  // namespace lobbyd
