/*
 * Checks how the lobby server reads its options, mostly by passing argument lists to ParseOptions
 * and comparing the parsed fields or the exact error text. ParseOptions has three outcomes that
 * the tests tell apart: options, no options with an error, and no options with an empty error and
 * a text to print. Tables hold the single-option cases, while separate tests cover config files,
 * the HTTP address, the proxy list and the agreement between help and manual page. The grant test
 * goes further and changes a level in a real database. Since error texts are compared word for
 * word, rewording one in the server means editing its row here.
 */
#include "LobbyFixture.h"
#include "TestDatabase.h"
#include "core/BuildSettings.h"
#include "server/app/Grant.h"
#include "server/app/Options.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// One command line and its expected result. Rows are filled by position, so a rejected row can
// stop after the error, while an accepted row has to spell out the fields before the one it is
// about.
struct CommandLine {
  const char* name;
  QStringList arguments;
  QString error;  // empty: accepted
  QString listen = {};
  quint16 port = 0;
  QString grantName = {};
  int grantLevel = 0;
  int maxConnections = 1000;
  int roomSize = 200;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure output
// instead of dumping the struct's bytes.
void PrintTo(const CommandLine& row, std::ostream* os) { *os << row.name; }

class OptionsTable : public testing::TestWithParam<CommandLine> {};

TEST_P(OptionsTable, ReadsTheCommandLine) {
  const CommandLine& c = GetParam();
  QString error;
  QString message;
  // The first entry stands for the program name, as in QCoreApplication::arguments(), so the row's
  // own arguments start at the second.
  const auto options = lobbyd::ParseOptions(QStringList{u"vintrel-lobbyd"_s} + c.arguments, &error, &message);
  // Compared before the early return, so an accepted row also proves that no error text was left
  // behind.
  EXPECT_EQ(error, c.error);
  if (!c.error.isEmpty()) return;
  ASSERT_TRUE(options);
  EXPECT_EQ(options->listen.toString(), c.listen);
  EXPECT_EQ(options->port, c.port);
  EXPECT_EQ(options->maxConnections, c.maxConnections);
  EXPECT_EQ(options->roomSize, c.roomSize);
  // An empty grantName means that no grant is expected. The check does not stop the test, so the
  // next line tests the optional again before reading it.
  EXPECT_EQ(options->grant.has_value(), !c.grantName.isEmpty());
  if (options->grant) {
    EXPECT_EQ(options->grant->name, c.grantName);
    EXPECT_EQ(options->grant->level, c.grantLevel);
  }
  // Only the file name is compared because the default data folder depends on the machine and
  // user. None of the accepted rows passes --db, so they all expect this default; an accepted row
  // with another database name would fail here.
  EXPECT_TRUE(options->databasePath.endsWith(u"lobby.sqlite"_s)) << options->databasePath.toStdString();
}

// Several rejected rows sit just outside a range: grant level 5 where 4 is the top, 201 history
// lines where 200 is, and 0 for the counts that start at 1. BadProxyFrom gives a good address
// first, so the error must name the second value, whose 40 bits exceed the 32 of an IPv4 address.
// The RoomSize row repeats 1000 connections only to reach the field after it.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionsTable,
    testing::Values(
        CommandLine{"Defaults", {}, {}, u"127.0.0.1"_s, 16246, {}, 0},
        CommandLine{
            "ListenAndPort", {u"--listen"_s, u"0.0.0.0"_s, u"--port"_s, u"4000"_s}, {}, u"0.0.0.0"_s, 4000, {}, 0},
        CommandLine{"Localhost", {u"--listen"_s, u"localhost"_s}, {}, u"127.0.0.1"_s, 16246, {}, 0},
        CommandLine{"Grant", {u"--grant"_s, u"bob"_s, u"4"_s}, {}, u"127.0.0.1"_s, 16246, u"bob"_s, 4},
        CommandLine{
            "GrantTooHigh", {u"--grant"_s, u"bob"_s, u"5"_s}, u"--grant NAME LEVEL needs a level from 0 to 4."_s},
        CommandLine{"GrantNoLevel", {u"--grant"_s, u"bob"_s}, u"--grant NAME LEVEL needs a level from 0 to 4."_s},
        CommandLine{"BadAddress", {u"--listen"_s, u"lobby"_s}, u"--listen needs an IP address, not \"lobby\"."_s},
        CommandLine{"BadPort", {u"--port"_s, u"70000"_s}, u"--port needs a number from 0 to 65535."_s},
        CommandLine{"Stray", {u"extra"_s}, u"Unexpected argument \"extra\"."_s},
        CommandLine{"BadHeartbeat",
                    {u"--heartbeat"_s, u"5"_s},
                    u"--heartbeat needs a number of milliseconds from 10 to 60000."_s},
        CommandLine{"MaxConnections", {u"--max-connections"_s, u"1250"_s}, {}, u"127.0.0.1"_s, 16246, {}, 0, 1250},
        CommandLine{"NoConnections",
                    {u"--max-connections"_s, u"0"_s},
                    u"--max-connections needs a number from 1 to 1000000."_s},
        CommandLine{"ConnectionsNotANumber",
                    {u"--max-connections"_s, u"many"_s},
                    u"--max-connections needs a number from 1 to 1000000."_s},
        CommandLine{"RoomSize", {u"--room-size"_s, u"12"_s}, {}, u"127.0.0.1"_s, 16246, {}, 0, 1000, 12},
        CommandLine{"NoRoomSize", {u"--room-size"_s, u"0"_s}, u"--room-size needs a number from 1 to 1000000."_s},
        CommandLine{"HistoryDaysNegative",
                    {u"--history-days"_s, u"-1"_s},
                    u"--history-days needs a number of days from 0 to 3650."_s},
        CommandLine{"HistoryLinesPastAnAnswer",
                    {u"--history-lines"_s, u"201"_s},
                    u"--history-lines needs a number from 0 to 200."_s},
        CommandLine{"HistoryOff", {u"--history-days"_s, u"0"_s, u"--history-lines"_s, u"10"_s}, {}, u"127.0.0.1"_s,
                    16246},
        CommandLine{"Unknown", {u"--frobnicate"_s}, u"Unknown option 'frobnicate'."_s},
        CommandLine{
            "TlsCertificateWithoutKey", {u"--tls-cert"_s, u"c.pem"_s}, u"--tls-cert and --tls-key go together."_s},
        CommandLine{"NoTlsWithRequireTls",
                    {u"--no-tls"_s, u"--require-tls"_s},
                    u"--no-tls cannot go with --tls-cert, --tls-key or --require-tls."_s},
        CommandLine{"RequireTlsElsewhere",
                    {u"--require-tls"_s, u"--db"_s, u"/tmp/x.sqlite"_s},
                    u"--require-tls needs --tls-cert and --tls-key with a database outside the default data folder."_s},
        CommandLine{"BadProxyFrom",
                    {u"--proxy-from"_s, u"10.0.0.5"_s, u"--proxy-from"_s, u"10.0.0.0/40"_s},
                    u"--proxy-from needs an IP address or ADDR/BITS, not \"10.0.0.0/40\"."_s},
        CommandLine{"TlsOptions",
                    {u"--tls-cert"_s, u"c.pem"_s, u"--tls-key"_s, u"k.pem"_s, u"--require-tls"_s},
                    {},
                    u"127.0.0.1"_s,
                    16246}),
    ParamName<CommandLine>);

TEST(ProxyFromOption, IsOffByDefaultAndRepeatable) {
  QString error, message;
  const auto plain = lobbyd::ParseOptions({u"vintrel-lobbyd"_s}, &error, &message);
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->proxyFrom.empty());
  const auto two = lobbyd::ParseOptions(
      {u"vintrel-lobbyd"_s, u"--proxy-from"_s, u"10.0.0.5"_s, u"--proxy-from"_s, u"192.0.2.0/24"_s}, &error, &message);
  ASSERT_TRUE(two) << error.toStdString();
  EXPECT_TRUE(two->proxyFrom.trusts(QHostAddress(u"10.0.0.5"_s)));
  EXPECT_TRUE(two->proxyFrom.trusts(QHostAddress(u"192.0.2.77"_s)));
  EXPECT_FALSE(two->proxyFrom.trusts(QHostAddress(u"10.0.0.6"_s)));
  const QTemporaryDir folder;
  QFile file(folder.filePath(u"lobbyd.conf"_s));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // In a config file the list is one key with its values separated by spaces, where the command
  // line repeats the option. Both forms must give the same answers below.
  file.write("proxy-from = 10.0.0.5 192.0.2.0/24\n");
  // Closing flushes QFile's buffer; without it ParseOptions could read an empty file.
  file.close();
  const auto fromFile = lobbyd::ParseOptions({u"vintrel-lobbyd"_s, u"--config"_s, file.fileName()}, &error, &message);
  ASSERT_TRUE(fromFile) << error.toStdString();
  EXPECT_TRUE(fromFile->proxyFrom.trusts(QHostAddress(u"10.0.0.5"_s)));
  EXPECT_TRUE(fromFile->proxyFrom.trusts(QHostAddress(u"192.0.2.77"_s)));
}

TEST(Grant, SetsTheLevelOfAnExistingAccountOnly) {
  const TestDatabase store;
  if (store.skipReason()) GTEST_SKIP() << store.skipReason()->toStdString();
  ASSERT_FALSE(store.error()) << store.error()->toStdString();
  const QString path = store.target();
  {
    // The inner scope destroys this Database before GrantLevel is handed the same path, so the
    // grant works on what was stored and not on an object still in use here.
    lobbyd::Database db;
    ASSERT_TRUE(db.open(path, nullptr));
    lobbyd::Accounts(db).create(u"Bob"_s, "$argon2id$x", {}, QDate(2026, 1, 1));
  }
  QStringList log;
  const lobbyd::Log sink([&log](const QString& line) { log.append(line); });
  QString error;
  // The account was created as "Bob" and is granted as "bob", then read as "BOB": names match
  // whatever their case, and the log line uses the stored spelling.
  EXPECT_TRUE(lobbyd::GrantLevel(path, u"bob"_s, 3, sink, &error)) << error.toStdString();
  EXPECT_FALSE(lobbyd::GrantLevel(path, u"zed"_s, 3, sink, &error));
  EXPECT_EQ(error, u"there is no account named zed."_s);
  // A new Database object reads the level back, which shows that the grant was written to the
  // store.
  lobbyd::Database db;
  ASSERT_TRUE(db.open(path, nullptr));
  EXPECT_EQ(lobbyd::Accounts(db).level(u"BOB"_s), 3);
  // One line for two calls: the grant to the unknown name must log nothing.
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].endsWith(u"grant Bob level 3 (command line)"_s));
}

// Every option the server's own help names has its entry in the manual page.
TEST(Options, ManualPageListsEveryOptionOfTheHelp) {
  QString error;
  QString help;
  // Help yields no options to run with; its text arrives through the third argument.
  EXPECT_FALSE(lobbyd::ParseOptions({u"vintrel-lobbyd"_s, u"--help"_s}, &error, &help));
  QFile page(QStringLiteral(VINTREL_LOBBYD_MANUAL_PAGE));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << VINTREL_LOBBYD_MANUAL_PAGE;
  // roff writes a minus sign as "\-"; the option entries are the ".TP" paragraphs.
  const QString manual = QString::fromUtf8(page.readAll()).replace(u"\\-"_s, u"-"_s);
  QStringList options;
  // Takes each long option out of the help text. The lookbehind refuses a "--" that follows a word
  // character or another hyphen, and short forms such as -h do not match.
  for (const QRegularExpressionMatch& m : QRegularExpression(u"(?<![\\w-])--[a-z][a-z-]*"_s).globalMatch(help))
    options.append(m.captured());
  options.removeDuplicates();
  // A lower bound keeps the loop below from passing on an empty list, should the pattern or the
  // help layout change.
  EXPECT_GE(options.size(), 7) << help.toStdString();
  // An entry is a .TP line followed by a .B, .BI or .BR line holding the option. The guards on
  // both sides demand the whole name, so an entry for --help-all does not count as one for --help.
  for (const QString& option : std::as_const(options))
    EXPECT_TRUE(QRegularExpression(u"\\.TP\\n\\.B[IR]? [^\\n]*(?<![\\w-])"_s + QRegularExpression::escape(option) +
                                   u"(?![\\w-])"_s)
                    .match(manual)
                    .hasMatch())
        << option.toStdString() << " has no entry in " << VINTREL_LOBBYD_MANUAL_PAGE;
}

TEST(HttpOption, ReadsAnAddressAndAPort) {
  struct Row {
    QString text;
    QString address;  // empty: refused
    quint16 port;
  };
  const Row rows[] = {
      {u"127.0.0.1:8080"_s, u"127.0.0.1"_s, 8080},
      {u"0.0.0.0:0"_s, u"0.0.0.0"_s, 0},
      {u"localhost:9100"_s, u"127.0.0.1"_s, 9100},
      {u"[::1]:9100"_s, u"::1"_s, 9100},
      {u"127.0.0.1"_s, {}, 0},
      {u"127.0.0.1:"_s, {}, 0},
      {u":8080"_s, {}, 0},
      {u"127.0.0.1:65536"_s, {}, 0},
      {u"127.0.0.1:80.5"_s, {}, 0},
      {u"127.0.0.1: 80"_s, {}, 0},
      {u"lobby:80"_s, {}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.toStdString());
    const std::optional<lobbyd::HttpAddress> http = lobbyd::ParseHttpAddress(row.text);
    // A mismatch ends the test here, so past this line a missing value can only be an expected
    // refusal.
    ASSERT_EQ(http.has_value(), !row.address.isEmpty());
    if (!http) continue;
    EXPECT_EQ(http->address.toString(), row.address);
    EXPECT_EQ(http->port, row.port);
  }
  QString error;
  QString message;
  EXPECT_FALSE(lobbyd::ParseOptions({u"vintrel-lobbyd"_s, u"--http"_s, u"nowhere"_s}, &error, &message));
  EXPECT_EQ(error, u"--http needs ADDR:PORT, an IP address and a port from 0 to 65535, not \"nowhere\"."_s);
  EXPECT_FALSE(lobbyd::ParseOptions({u"vintrel-lobbyd"_s}, &error, &message)->http);
}

// What a help or version option prints, and that it never starts a server.
TEST(Options, HelpAndVersionPrintAndExit) {
  struct Row {
    QString option;
    QStringList shows;
    QStringList hides;
  };
  // The short help must leave out --test-hash-cost, which --help-all shows. The version text is
  // built from BuildSettings, so a new version number needs no edit here.
  const Row rows[] = {
      {u"--help"_s,
       {u"--db"_s, u"--config"_s, u"--help-all"_s, u"passfile="_s},
       {u"--test-hash-cost"_s, u":PASSWORD@"_s}},
      {u"-h"_s, {u"--listen"_s}, {u"--test-hash-cost"_s}},
      {u"--help-all"_s, {u"--db"_s, u"--test-hash-cost"_s}, {u":PASSWORD@"_s}},
      {u"--version"_s,
       {u"vintrel-lobbyd %1.%2."_s.arg(BuildSettings::kVersionMajor).arg(BuildSettings::kVersionMinor)},
       {u"--db"_s}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.option.toStdString());
    QString error;
    QString message;
    // The port would be taken were a server started.
    EXPECT_FALSE(lobbyd::ParseOptions({u"vintrel-lobbyd"_s, u"--port"_s, u"1"_s, row.option}, &error, &message));
    // A rejected command line returns no options either; the empty error is what marks a request
    // to print and exit.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    for (const QString& text : row.shows) EXPECT_TRUE(message.contains(text)) << text.toStdString();
    for (const QString& text : row.hides) EXPECT_FALSE(message.contains(text)) << text.toStdString();
    EXPECT_TRUE(message.endsWith(u'\n'));
  }
}

// A --config file gives what the command line does not; the command line wins.
TEST(Options, ConfigFileGivesWhatTheCommandLineDoesNot) {
  struct Row {
    const char* name;
    QByteArray file;
    QStringList arguments;
    QString error;  // after "FILE:"; empty: accepted
    quint16 port = 16246;
    int maxConnections = 1000;
    bool requireTls = false;
  };
  const Row rows[] = {
      {"Values", "# the lobby\n\nport = 4000\n  max-connections=1250  \n", {}, {}, 4000, 1250},
      {"CommandLineWins", "port = 4000\n", {u"--port"_s, u"5000"_s}, {}, 5000},
      {"SwitchOn", "tls-cert = c.pem\ntls-key = k.pem\nrequire-tls = yes\n", {}, {}, 16246, 1000, true},
      {"SwitchOff", "require-tls = false\n", {}, {}},
      {"BadSwitch", "require-tls = maybe\n", {}, u"1: --require-tls is a switch: true or false, not \"maybe\""_s},
      {"BadValue", "\nport = 99999\n", {}, u"2: --port needs a number from 0 to 65535."_s},
      {"Unknown", "color = blue\n", {}, u"1: unknown option \"color\""_s},
      {"NotKeyValue", "port 4000\n", {}, u"1: expected key = value"_s},
      {"CommandLineOnly", "grant = bob\n", {}, u"1: --grant is given on the command line only"_s},
      {"Together", "tls-cert = c.pem\n", {}, u"--tls-cert and --tls-key go together."_s},
      {"OneOfSeveralBad",
       "proxy-from = 10.0.0.5  nope\n",
       {},
       u"1: --proxy-from needs an IP address or ADDR/BITS, not \"nope\"."_s},
  };
  const QTemporaryDir folder;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The row's name doubles as the file name, so names must be unique and valid in a path.
    const QString path = folder.filePath(QString::fromLatin1(row.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(row.file);
    file.close();
    QString error;
    QString message;
    const auto options =
        lobbyd::ParseOptions(QStringList{u"vintrel-lobbyd"_s, u"--config"_s, path} + row.arguments, &error, &message);
    if (!row.error.isEmpty()) {
      EXPECT_FALSE(options);
      // Errors starting with "--" are expected as they stand; others get the file's path in front,
      // as in "<folder>/BadValue:2: --port needs a number from 0 to 65535."
      const QString expected = row.error.startsWith(u"--"_s) ? row.error : path + u':' + row.error;
      EXPECT_EQ(error, expected);
      continue;
    }
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->port, row.port);
    EXPECT_EQ(options->maxConnections, row.maxConnections);
    EXPECT_EQ(options->requireTls, row.requireTls);
  }
  QString error;
  QString message;
  // No row writes a file called "none", so reading it must fail. Only the start of the error is
  // compared.
  EXPECT_FALSE(
      lobbyd::ParseOptions({u"vintrel-lobbyd"_s, u"--config"_s, folder.filePath(u"none"_s)}, &error, &message));
  EXPECT_TRUE(error.startsWith(u"--config: cannot read "_s)) << error.toStdString();
}

}  // namespace
