#include "HttpGet.h"
#include "LobbyFixture.h"
#include "core/BuildSettings.h"
#include "server/ops/HealthAndMetrics.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

const QString kRestarting = u"The server is restarting; please log in again."_s;

class Health : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns only from that function, so without this
    // check the endpoint would be built on a server that may not have started.
    if (IsSkipped() || HasFatalFailure()) return;
    health_ = std::make_unique<lobbyd::HealthAndMetrics>(server());
    QString error;
    ASSERT_TRUE(health_->listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();
  }

  quint16 httpPort() const { return health_->port(); }

  // The value of one sample line, "name{labels} value"; -1 when absent.
  double metric(const QByteArray& series) {
    const HttpAnswer answer = httpGet(httpPort(), "/metrics");
    EXPECT_EQ(answer.status, 200);
    for (const QByteArray& line : answer.body.split('\n')) {
      // The added space makes the whole series name match. Otherwise vintrel_players_online would
      // also match the line that begins vintrel_players_online{scope="lobby"}.
      if (line.startsWith(QByteArray(series + ' '))) return line.sliced(series.size() + 1).toDouble();
    }
    return -1;
  }

 private:
  std::unique_ptr<lobbyd::HealthAndMetrics> health_;
};

TEST_F(Health, AnswersItsTwoPathsToGetAndHead) {
  struct Row {
    const char* method;
    const char* path;
    int status;
    QByteArray body;
  };
  const Row rows[] = {
      {"GET", "/health", 200, "ready\n"},     {"GET", "/health?verbose=1", 200, "ready\n"},
      {"HEAD", "/health", 200, ""},           {"GET", "/metrics", 200, {}},
      {"GET", "/", 404, "not found\n"},       {"GET", "/healthz", 404, "not found\n"},
      {"POST", "/health", 405, "only GET\n"}, {"DELETE", "/metrics", 405, "only GET\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.method) + " " + row.path);
    const HttpAnswer answer = httpRequest(httpPort(), row.method, row.path);
    EXPECT_EQ(answer.status, row.status);
    // The {} in the metrics row gives a null array, which means the body is not compared. The ""
    // of the HEAD row is empty but not null, so there the body must really be empty.
    if (!row.body.isNull()) {
      EXPECT_EQ(answer.body, row.body);
    }
  }
  EXPECT_TRUE(httpGet(httpPort(), "/metrics").head.contains("Content-Type: text/plain; version=0.0.4"));
}

TEST_F(Health, MetricsAreWellFormedAndNameEveryFamily) {
  const HttpAnswer answer = httpGet(httpPort(), "/metrics");
  ASSERT_EQ(answer.status, 200);
  const QRegularExpression sample(uR"(^([a-z_]+)(\{[a-z]+="[a-z0-9_.]+"\})? (-?[0-9.e+]+)$)"_s);
  QStringList typed;
  for (const QByteArray& raw : answer.body.split('\n')) {
    const QString line = QString::fromUtf8(raw);
    if (line.isEmpty()) continue;
    if (line.startsWith(u"# TYPE "_s)) {
      typed.append(line.section(u' ', 2, 2));
      EXPECT_TRUE(line.endsWith(u" gauge"_s) || line.endsWith(u" counter"_s)) << line.toStdString();
      continue;
    }
    if (line.startsWith(u"# HELP "_s)) continue;
    const QRegularExpressionMatch m = sample.match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    EXPECT_TRUE(!typed.isEmpty() && typed.last() == m.captured(1)) << "no TYPE before " << line.toStdString();
  }
  EXPECT_EQ(typed, (QStringList{u"vintrel_connections"_s,
                                u"vintrel_players_online"_s,
                                u"vintrel_connections_refused_total"_s,
                                u"vintrel_logins_total"_s,
                                u"vintrel_messages_total"_s,
                                u"vintrel_hash_queue_depth"_s,
                                u"vintrel_bus_lag_seconds"_s,
                                u"vintrel_rooms"_s,
                                u"vintrel_room_members"_s,
                                u"vintrel_draining"_s,
                                u"vintrel_store_up"_s,
                                u"vintrel_lines_undelivered_total"_s,
                                u"vintrel_bytes_total"_s,
                                u"vintrel_build_info"_s,
                                u"process_cpu_seconds_total"_s,
                                u"process_resident_memory_bytes"_s,
                                u"process_virtual_memory_bytes"_s,
                                u"process_start_time_seconds"_s,
                                u"process_open_fds"_s,
                                u"process_max_fds"_s}));
}

TEST_F(Health, MetricsCountConnectionsLoginsAndMessages) {
  createAccount(u"alice"_s);
  alice = logIn(u"alice"_s);
  auto guest = connect();
  auto wrong = connect();
  wrong->send(loginBytesFor("alice", "nope"));
  ASSERT_FALSE(wrong->nextWith("alertmsg").isEmpty());

  EXPECT_EQ(metric(R"(vintrel_connections{state="guest"})"), 2);
  EXPECT_EQ(metric(R"(vintrel_connections{state="player"})"), 1);
  EXPECT_EQ(metric(R"(vintrel_players_online{scope="server"})"), 1);
  EXPECT_EQ(metric(R"(vintrel_players_online{scope="lobby"})"), 1);
  EXPECT_EQ(metric(R"(vintrel_logins_total{result="ok"})"), 1);
  EXPECT_EQ(metric(R"(vintrel_logins_total{result="refused"})"), 1);
  EXPECT_EQ(metric(R"(vintrel_logins_total{result="throttled"})"), 0);
  EXPECT_EQ(metric(R"(vintrel_messages_total{direction="in"})"), 2);
  EXPECT_EQ(metric("vintrel_hash_queue_depth"), 0);
  EXPECT_EQ(metric("vintrel_bus_lag_seconds"), 0);
  EXPECT_EQ(metric("vintrel_rooms"), 3);
  EXPECT_EQ(metric(R"(vintrel_room_members{scope="server"})"), 0);

  // One line said: one message in, and its echo the one message out.
  const double out = metric(R"(vintrel_messages_total{direction="out"})");
  EXPECT_GT(out, 0);
  alice->send(wire({"saymsg", "hi"}));
  ASSERT_EQ(alice->next(), wire({"saymsg", "alice: hi", "15"}));
  EXPECT_EQ(metric(R"(vintrel_messages_total{direction="in"})"), 3);
  EXPECT_EQ(metric(R"(vintrel_messages_total{direction="out"})"), out + 1);

  // In two rooms, alice counts twice; a room she makes counts too.
  alice->send(wire({"FEATURES", "rooms"}) + wire({"JOINROOM", "main"}) + wire({"MAKEROOM", "mine", "Mine"}));
  ASSERT_EQ(alice->nextWith("roomjoined"), wire({"roomjoined", "main", "1", "alice"}));
  ASSERT_EQ(alice->nextWith("roomjoined"), wire({"roomjoined", "mine", "1", "alice"}));
  EXPECT_EQ(metric("vintrel_rooms"), 4);
  EXPECT_EQ(metric(R"(vintrel_room_members{scope="server"})"), 2);
  EXPECT_EQ(metric(R"(vintrel_room_members{scope="lobby"})"), 2);
}

TEST_F(Health, NotReadyBeforeTheServerHasStarted) {
  lobbyd::ServerConfig config;
  config.databasePath = databaseTarget();
  // Built but not started. The endpoint can listen all the same, and so reports 503 instead of
  // refusing the connection.
  lobbyd::Server idle(config);
  lobbyd::HealthAndMetrics endpoint(idle);
  QString error;
  ASSERT_TRUE(endpoint.listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();
  const HttpAnswer answer = httpGet(endpoint.port(), "/health");
  EXPECT_EQ(answer.status, 503);
  EXPECT_EQ(answer.body, "not ready\n");
}

TEST_F(Health, DrainingTellsEveryoneClosesEverySessionAndStopsAccepting) {
  createAccount(u"alice"_s);
  alice = logIn(u"alice"_s);
  auto guest = connect();
  bool drained = false;
  QObject::connect(&server(), &lobbyd::Server::drained, [&drained] { drained = true; });

  server().drain(kRestarting);
  EXPECT_EQ(httpGet(httpPort(), "/health").status, 503);
  EXPECT_EQ(alice->nextWith("alertmsg"), wire({"alertmsg", kRestarting.toLatin1()}));
  EXPECT_EQ(guest->nextWith("alertmsg"), wire({"alertmsg", kRestarting.toLatin1()}));
  EXPECT_TRUE(alice->waitClosed());
  EXPECT_TRUE(guest->waitClosed());
  EXPECT_TRUE(pumpUntil([&drained] { return drained; }));
  // Until the process ends, a balancer must not send anyone here again.
  EXPECT_EQ(httpGet(httpPort(), "/health").status, 503);
  EXPECT_EQ(metric("vintrel_draining"), 1);
  // Gone from the lobby, so another server lets them in again at once.
  EXPECT_TRUE(server().cluster().players().isEmpty());
  EXPECT_FALSE(connect()->isConnected());
  EXPECT_EQ(metric(R"(vintrel_connections{state="guest"})"), 0);
}

// With no place in the password queue, even a correct login is turned away before its password is
// checked.
class HealthWhenBusy : public Health {
  void configure(lobbyd::ServerConfig& config) override { config.maxPendingHashes = 0; }
};

TEST_F(HealthWhenBusy, ALoginTurnedAwayForAFullPasswordQueueCountsAsThrottled) {
  createAccount(u"alice"_s);
  auto client = connect();
  client->send(loginBytesFor("alice", "pw"));
  EXPECT_EQ(client->nextWith("alertmsg"), wire({"alertmsg", "The server is busy. Please try again in a moment."}));
  EXPECT_EQ(metric(R"(vintrel_logins_total{result="throttled"})"), 1);
  // A login turned away counts under one result only, so throttled ones do not swell the refused
  // count.
  EXPECT_EQ(metric(R"(vintrel_logins_total{result="refused"})"), 0);
}

// As a Prometheus scraper and its queries expect them: HELP and TYPE before
// a family's samples, counters ending in _total, no sample twice, and no
// family with an unlabelled series beside labelled ones (sum() would count
// it twice).
TEST_F(Health, MetricsFollowPrometheusConventions) {
  const QByteArray body = httpGet(httpPort(), "/metrics").body;
  QHash<QByteArray, QByteArray> types;
  QHash<QByteArray, QSet<bool>> labelled;
  QSet<QByteArray> series;
  for (const QByteArray& line : body.split('\n')) {
    if (line.isEmpty() || line.startsWith("# HELP ")) continue;
    if (line.startsWith("# TYPE ")) {
      const QList<QByteArray> parts = line.split(' ');
      ASSERT_EQ(parts.size(), 4) << line.toStdString();
      types.insert(parts[2], parts[3]);
      continue;
    }
    const QByteArray sample = line.first(line.lastIndexOf(' '));
    const qsizetype brace = sample.indexOf('{');
    const QByteArray family = brace < 0 ? sample : sample.first(brace);
    ASSERT_TRUE(types.contains(family)) << "no TYPE before " << line.toStdString();
    if (types[family] == "counter") {
      EXPECT_TRUE(family.endsWith("_total")) << family.toStdString();
    }
    labelled[family].insert(brace >= 0);
    EXPECT_FALSE(series.contains(sample)) << "twice: " << sample.toStdString();
    series.insert(sample);
  }
  for (auto it = labelled.cbegin(); it != labelled.cend(); ++it)
    EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << " mixes labelled and unlabelled series";
  for (const char* family :
       {"vintrel_connections_refused_total", "vintrel_players_online", "vintrel_draining", "vintrel_store_up",
        "vintrel_lines_undelivered_total", "vintrel_bytes_total", "vintrel_build_info", "process_cpu_seconds_total",
        "process_resident_memory_bytes", "process_open_fds", "process_max_fds", "process_start_time_seconds"})
    EXPECT_TRUE(types.contains(family)) << family;
}

TEST_F(Health, TheServersOwnFiguresCountWhatHappens) {
  createAccount(u"alice"_s);
  alice = logIn(u"alice"_s);
  EXPECT_EQ(metric(R"(vintrel_players_online{scope="server"})"), 1);
  EXPECT_EQ(metric(R"(vintrel_players_online{scope="lobby"})"), 1);
  EXPECT_EQ(metric("vintrel_players_online"), -1);  // no unlabelled series
  EXPECT_EQ(metric("vintrel_draining"), 0);
  EXPECT_EQ(metric("vintrel_store_up"), 1);
  EXPECT_EQ(metric("vintrel_lines_undelivered_total"), 0);
  EXPECT_EQ(metric(QByteArray(R"(vintrel_build_info{version=")") + QByteArray::number(BuildSettings::kVersionMajor) +
                   '.' + QByteArray::number(BuildSettings::kVersionMinor) + '.' +
                   QByteArray::number(BuildSettings::kVersionRevision) + "\"}"),
            1);

  const double in = metric(R"(vintrel_bytes_total{direction="in"})");
  const double out = metric(R"(vintrel_bytes_total{direction="out"})");
  EXPECT_GT(in, 0);
  const QByteArray said = wire({"saymsg", "hi"});
  const QByteArray echo = wire({"saymsg", "alice: hi", "15"});
  alice->send(said);
  ASSERT_EQ(alice->next(), echo);
  EXPECT_EQ(metric(R"(vintrel_bytes_total{direction="in"})"), in + said.size());
  EXPECT_EQ(metric(R"(vintrel_bytes_total{direction="out"})"), out + echo.size());

  const double now = double(QDateTime::currentSecsSinceEpoch());
  const double started = metric("process_start_time_seconds");
  EXPECT_LE(started, now + 1);
  EXPECT_GT(started, now - 24 * 3600);
  EXPECT_GE(metric("process_cpu_seconds_total"), 0);
  EXPECT_GT(metric("process_resident_memory_bytes"), 1e6);
  EXPECT_GE(metric("process_virtual_memory_bytes"), metric("process_resident_memory_bytes"));
  // The test's own sockets and the server's listener at least.
  EXPECT_GE(metric("process_open_fds"), 3);
  EXPECT_GE(metric("process_max_fds"), metric("process_open_fds"));
}

class HealthWithFewPlaces : public Health {
  void configure(lobbyd::ServerConfig& config) override {
    config.maxConnections = 2;
    config.maxGuestsPerAddress = 1;
  }
};

TEST_F(HealthWithFewPlaces, ConnectionsTurnedAwayAreCountedByReason) {
  auto first = connect();
  auto fromTheSameAddress = connect();
  EXPECT_EQ(
      fromTheSameAddress->nextWith("alertmsg"),
      wire({"alertmsg", "Too many connections from your address are waiting to log in. Please try again later."}));
  auto second = connect(QHostAddress(u"127.0.0.2"_s));
  ASSERT_TRUE(pumpUntil([&] { return server().lobby().connectionCount() == 2; }));
  auto third = connect(QHostAddress(u"127.0.0.3"_s));
  EXPECT_EQ(third->nextWith("alertmsg"), wire({"alertmsg", "The lobby is full. Please try again later."}));
  EXPECT_EQ(metric(R"(vintrel_connections_refused_total{reason="address"})"), 1);
  EXPECT_EQ(metric(R"(vintrel_connections_refused_total{reason="full"})"), 1);
  EXPECT_EQ(metric(R"(vintrel_connections_refused_total{reason="busy"})"), 0);
  EXPECT_EQ(metric(R"(vintrel_connections_refused_total{reason="tls_required"})"), 0);
}

}  // namespace
