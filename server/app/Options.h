#pragma once

#include "core/BuildSettings.h"
#include "server/app/LobbyAdmin.h"
#include "server/ops/Log.h"
#include "server/net/ProxyTrust.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

namespace lobbyd {

struct Grant {
  QString name;
  int level;
};

struct HttpAddress {
  QHostAddress address;
  quint16 port = 0;
};

// --max-connections: beyond this one process would not hold them anyway.
inline constexpr int kMostConnections = 1'000'000;

struct Options {
  QHostAddress listen{QHostAddress::LocalHost};
  quint16 port = BuildSettings::kServerPort;
  QString databasePath;  // the parser puts DefaultDatabasePath() here
  std::optional<Grant> grant;
  QString backupTo;  // --backup FILE
  QString copyTo;    // --copy-to URI
  std::optional<LobbyCommand> lobbyCommand;  // --who, --kick, --ban, --announce
  bool minimumHashCost = false;
  int heartbeatMs = 5000;
  int maxConnections = 1000;
  int roomSize = 200;
  int historyLines = 50;  // --history-lines: what a newcomer is shown
  int historyDays = 7;    // --history-days: 0 keeps nothing
  std::optional<HttpAddress> http;  // --http: health and metrics
  // Both or neither; without them the default data folder's own
  // self-signed certificate serves, unless noTls.
  QString tlsCertificate;
  QString tlsKey;
  bool requireTls = false;
  bool noTls = false;
  ProxyTrust proxyFrom;  // --proxy-from, repeatable
  LogOutput log;          // --log-level, --log-format, --log-file
};

// Reads the command line and the --config file it names (the command line
// wins); on a mistake `error` says what, on --help, --help-all or
// --version `exitMessage` holds the text to print.
std::optional<Options> ParseOptions(const QStringList& arguments, QString* error, QString* exitMessage);

// ADDR:PORT for --http; nothing when it is not that.
std::optional<HttpAddress> ParseHttpAddress(const QString& text);

// lobby.sqlite in the user's data folder.
QString DefaultDatabasePath();

}  // namespace lobbyd
