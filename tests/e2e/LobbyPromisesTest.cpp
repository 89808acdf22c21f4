// Real server executables on one PostgreSQL database, tried as an operator
// and a hostile player would: the database restarted or cut off, a server
// killed, a ban racing a login. Each prints the figure it measured.

#include "LobbyServerProcess.h"
#include "LoopbackPeer.h"
#include "RawPlayer.h"
#include "TestDatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Skips messages until one that begins with these fields.
bool receives(RawPlayer& player, const QStringList& fields, int timeoutMs = 10000) {
  for (QStringList got = player.waitFor(fields[0], timeoutMs); !got.isEmpty();
       got = player.waitFor(fields[0], timeoutMs)) {
    if (got.mid(0, fields.size()) == fields) return true;
  }
  return false;
}

void report(const char* what, double seconds) { std::printf("[ FIGURE   ] %s: %.2f s\n", what, seconds); }

class LobbyServers : public testing::Test {
 protected:
  // Starts `count` servers on `target`, each with its own --heartbeat.
  void startServers(const QString& target, const std::vector<int>& heartbeats) {
    for (int beat : heartbeats) {
      servers_.push_back(
          std::make_unique<LobbyServerProcess>(target, QStringList{u"--heartbeat"_s, QString::number(beat)}));
      ASSERT_TRUE(servers_.back()->started()) << servers_.back()->log().toStdString();
    }
  }
  LobbyServerProcess& server(int i) { return *servers_[std::size_t(i)]; }

  // The account, made on server 0, then logged in on server `on`.
  std::unique_ptr<RawPlayer> player(const QString& name, int on) {
    RawPlayer maker(server(0).port());
    EXPECT_TRUE(maker.createAccount(name, u"pw"_s));
    auto p = std::make_unique<RawPlayer>(server(on).port());
    EXPECT_TRUE(p->logIn(name, u"pw"_s)) << name.toStdString();
    return p;
  }

  // Alice says a numbered line every quarter second until bob hears one.
  bool chatCrossesWithin(RawPlayer& alice, RawPlayer& bob, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; clock.elapsed() < timeoutMs; ++n) {
      alice.send({u"saymsg"_s, u"ping %1"_s.arg(n)});
      for (QStringList got = bob.waitFor(u"saymsg", 250); !got.isEmpty(); got = bob.waitFor(u"saymsg", 1)) {
        if (got.value(1).startsWith(u"alice: ping"_s)) return true;
      }
    }
    return false;
  }

  QString logs() {
    QString all;
    for (auto& s : servers_) all += s->log() + u"\n----\n"_s;
    return all;
  }

 private:
  std::vector<std::unique_ptr<LobbyServerProcess>> servers_;
};

// A PostgreSQL cluster of the test's own, so restarting it disturbs no
// other test.
class OwnCluster {
 public:
  OwnCluster() {
    state_ = dir_.filePath(u"cluster"_s);
    QProcess start;
    start.start(QStringLiteral(VINTREL_SOURCE_DIR "/scripts/pg-cluster"), {u"start"_s, state_});
    start.waitForFinished(120'000);
    QFile uri(state_);
    if (start.exitCode() == 0 && uri.open(QIODevice::ReadOnly))
      target_ = QString::fromUtf8(uri.readAll()).trimmed().replace(u"@/?"_s, u"@/postgres?"_s);
  }
  ~OwnCluster() { script(u"stop"_s); }
  // Empty when PostgreSQL is not installed.
  const QString& target() const { return target_; }
  bool restart() { return script(u"restart"_s); }

 private:
  bool script(const QString& action) {
    QProcess p;
    p.start(QStringLiteral(VINTREL_SOURCE_DIR "/scripts/pg-cluster"), {action, state_});
    return p.waitForFinished(120'000) && p.exitCode() == 0;
  }

  QTemporaryDir dir_;
  QString state_;
  QString target_;
};

class DatabaseRestart : public LobbyServers {
 protected:
  OwnCluster cluster;
};

// After a restart nobody restarts a server: chat crosses and logins work
// again by themselves. Beats of a second: a restart well inside three and
// a half of them keeps the players online.
TEST_F(DatabaseRestart, IsRiddenOutWithoutRestartingAServer) {
  if (cluster.target().isEmpty()) GTEST_SKIP() << "PostgreSQL is not installed (scripts/bootstrap installs it)";
  startServers(cluster.target(), {1000, 1000});
  auto alice = player(u"alice"_s, 0);
  auto bob = player(u"bob"_s, 1);
  ASSERT_TRUE(chatCrossesWithin(*alice, *bob, 10'000)) << logs().toStdString();
  ASSERT_TRUE(cluster.restart());
  QElapsedTimer since;
  since.start();
  EXPECT_TRUE(chatCrossesWithin(*alice, *bob, 30'000)) << logs().toStdString();
  report("cross-server chat back after the restart", double(since.elapsed()) / 1000);
  RawPlayer carl(server(1).port());
  EXPECT_TRUE(carl.createAccount(u"carl"_s, u"pw"_s));
  EXPECT_TRUE(carl.logIn(u"carl"_s, u"pw"_s));
  report("and a new account logged in", double(since.elapsed()) / 1000);
  EXPECT_TRUE(logs().contains(u"the database connection is back"_s)) << logs().toStdString();
}

class SharedDatabase : public LobbyServers {
 protected:
  void SetUp() override {
    if (db_.skipReason()) GTEST_SKIP() << db_.skipReason()->toStdString();
    ASSERT_FALSE(db_.error()) << db_.error()->toStdString();
  }
  TestDatabase db_{TestDatabase::Needs::Postgres};
};

// Every server's connection cut at once: each comes back, and the account
// is still online on one server only.
TEST_F(SharedDatabase, ACutConnectionComesBack) {
  startServers(db_.target(), {500, 500});
  auto alice = player(u"alice"_s, 0);
  auto bob = player(u"bob"_s, 1);
  ASSERT_TRUE(chatCrossesWithin(*alice, *bob, 10'000));
  ASSERT_FALSE(
      db_.admin(u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1'"_s.arg(db_.name())));
  QElapsedTimer since;
  since.start();
  EXPECT_TRUE(chatCrossesWithin(*alice, *bob, 30'000)) << logs().toStdString();
  report("cross-server chat back after the cut", double(since.elapsed()) / 1000);
  RawPlayer again(server(1).port());
  again.sendLogin(u"alice"_s, u"pw"_s);
  const QStringList answer = again.waitFor(u"alertmsg");
  EXPECT_EQ(answer.value(1), u"This account is already logged in."_s);
}

// A server at 1 s and one at 200 ms: neither takes the other for dead.
TEST_F(SharedDatabase, DifferentHeartbeatsLiveTogether) {
  startServers(db_.target(), {1000, 200});
  auto alice = player(u"alice"_s, 0);
  auto bob = player(u"bob"_s, 1);
  QThread::msleep(4500);  // past four of the fast server's own beats, many times
  EXPECT_TRUE(chatCrossesWithin(*alice, *bob, 5000)) << logs().toStdString();
  bob->send({u"WHOSONLINE"_s});
  EXPECT_TRUE(receives(*bob, {u"saymsg"_s, u"Players online (2): alice, bob"_s}));
  EXPECT_FALSE(logs().contains(u"stopped beating"_s)) << logs().toStdString();
}

// kill -9 of one of three: both survivors drop its players, not only the
// one that swept them.
TEST_F(SharedDatabase, EverySurvivorDropsAKilledServersPlayers) {
  startServers(db_.target(), {200, 200, 200});
  auto alice = player(u"alice"_s, 0);
  auto bob = player(u"bob"_s, 1);
  auto carl = player(u"carl"_s, 2);
  const QStringList all{u"onlinelist"_s, u"3"_s, u"alice"_s, u"1"_s, u"bob"_s, u"2"_s, u"carl"_s, u"3"_s};
  ASSERT_TRUE(receives(*bob, all));
  server(0).kill();
  QElapsedTimer since;
  since.start();
  const QStringList rest{u"onlinelist"_s, u"2"_s, u"bob"_s, u"2"_s, u"carl"_s, u"3"_s};
  EXPECT_TRUE(receives(*bob, rest, 30'000)) << logs().toStdString();
  EXPECT_TRUE(receives(*carl, rest, 30'000)) << logs().toStdString();
  report("both survivors' lists without the dead server's player (beats of 0.2 s)", double(since.elapsed()) / 1000);
  carl->send({u"WHOSONLINE"_s});
  EXPECT_TRUE(receives(*carl, {u"saymsg"_s, u"Players online (2): bob, carl"_s}));
  carl->send({u"playermsg"_s, u"alice"_s, u"there?"_s});
  EXPECT_TRUE(receives(*carl, {u"saymsg"_s, u"alice is not online."_s}));
}

// A ban sent on one server within a few milliseconds of the player's login
// on the other: the player ends up out in every round.
TEST_F(SharedDatabase, ABanRacingALoginLeavesThePlayerOut) {
  startServers(db_.target(), {200, 200});
  auto alice = player(u"alice"_s, 0);
  ASSERT_TRUE(server(0).grant(u"alice"_s, 4));
  {
    RawPlayer maker(server(1).port());
    ASSERT_TRUE(maker.createAccount(u"v5"_s, u"pw"_s));
  }
  int out = 0;
  constexpr int kRounds = 50;
  for (int round = 0; round < kRounds; ++round) {
    RawPlayer v5(server(1).port());
    v5.sendLogin(u"v5"_s, u"pw"_s);
    QThread::msleep(unsigned(round % 5));
    alice->send({u"BANPLAYER"_s, u"v5"_s});
    EXPECT_TRUE(receives(*alice, {u"saymsg"_s, u"v5 has been banned."_s}));
    const QStringList alert = v5.waitFor(u"alertmsg");
    bool left = alert.value(1).contains(u"banned"_s);
    // Nobody sees v5 online once the lists have settled.
    for (int look = 0; left && look < 20; ++look) {
      alice->send({u"WHOSONLINE"_s});
      const QStringList who = alice->waitFor(u"saymsg");
      if (who.value(1) == u"Players online (1): alice"_s) break;
      if (look == 19) left = false;
      QThread::msleep(50);
    }
    out += left;
    alice->send({u"bandestroy"_s});
    ASSERT_TRUE(receives(*alice, {u"saymsg"_s, u"The ban list has been destroyed: 1 bans lifted."_s}))
        << "round " << round;
    QThread::msleep(200);  // alice's requests stay inside her budget of 20 a second
  }
  std::printf("[ FIGURE   ] rounds that left v5 out: %d of %d\n", out, kRounds);
  EXPECT_EQ(out, kRounds) << logs().toStdString();
}

}  // namespace
