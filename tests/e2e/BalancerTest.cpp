#include "Balancer.h"
#include "LobbyServerProcess.h"
#include "RawPlayer.h"
#include "TestDatabase.h"
#include "WaitUntil.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kRestarting = u"The server is restarting; please log in again."_s;

// Two server executables on one PostgreSQL database behind HAProxy, which
// checks their /health; players only ever connect to the balancer.
class BehindABalancer : public testing::Test {
 protected:
  void SetUp() override {
    if (const auto why = Balancer::unavailable()) GTEST_SKIP() << why->toStdString();
    if (db_.skipReason()) GTEST_SKIP() << db_.skipReason()->toStdString();
    ASSERT_FALSE(db_.error()) << db_.error()->toStdString();
    QList<Balancer::Backend> backends;
    for (auto& server : servers_) {
      server = std::make_unique<LobbyServerProcess>(
          db_.target(), QStringList{u"--heartbeat"_s, u"200"_s, u"--http"_s, u"127.0.0.1:0"_s, u"--proxy-from"_s,
                                    QString::fromLatin1(Balancer::kSourceAddress)});
      ASSERT_TRUE(server->started()) << server->log().toStdString();
      ASSERT_GT(server->httpPort(), 0) << server->log().toStdString();
      backends.append({server->port(), server->httpPort()});
    }
    balancer_ = std::make_unique<Balancer>(backends);
    ASSERT_TRUE(balancer_->started()) << balancer_->log().toStdString();
  }

  LobbyServerProcess& server(int i) { return *servers_[i]; }
  int balancerPort() const { return balancer_->port(); }
  // Which server logged the player's login; -1 when neither did in time.
  // The log comes through a pipe, so it may trail the player's loginok.
  int serverOf(const QString& name, int only = -1) {
    int found = -1;
    waitUntil([&] {
      for (int i = 0; i < 2; ++i) {
        if ((only < 0 || only == i) && server(i).log().contains(u"login %1 "_s.arg(name))) found = i;
      }
      return found >= 0;
    });
    return found;
  }

 private:
  TestDatabase db_{TestDatabase::Needs::Postgres};
  std::unique_ptr<LobbyServerProcess> servers_[2];
  std::unique_ptr<Balancer> balancer_;
};

TEST_F(BehindABalancer, PlayersOfADrainedServerLogInAgainOnTheOther) {
  const QStringList names{u"ann"_s, u"ben"_s, u"cat"_s, u"dan"_s};
  for (int i = 0; i < names.size(); ++i) {
    // Two per server: each lets an address make only a few accounts.
    RawPlayer maker(server(i % 2).port());
    ASSERT_TRUE(maker.createAccount(names[i], u"pw"_s));
  }
  std::vector<std::unique_ptr<RawPlayer>> players;
  for (const QString& name : names) {
    players.push_back(std::make_unique<RawPlayer>(balancerPort()));
    ASSERT_TRUE(players.back()->logIn(name, u"pw"_s))
        << name.toStdString() << "\n" << server(0).log().toStdString() << server(1).log().toStdString();
  }
  // The balancer spreads them over both servers.
  QList<int> on;
  for (const QString& name : names) on.append(serverOf(name));
  ASSERT_TRUE(on.contains(0) && on.contains(1)) << server(0).log().toStdString() << server(1).log().toStdString();

  QElapsedTimer stopping;
  stopping.start();
  ASSERT_TRUE(server(0).terminate(10'000)) << server(0).log().toStdString();
  EXPECT_LT(stopping.elapsed(), 10'000);

  for (int i = 0; i < names.size(); ++i) {
    if (on[i] != 0) continue;
    SCOPED_TRACE(names[i].toStdString());
    EXPECT_EQ(players[i]->waitFor(u"alertmsg"), (QStringList{u"alertmsg"_s, kRestarting, QString()}))
        << server(0).log().toStdString();
    // The same account, its friends and all, a moment later through the
    // balancer: the stopped server let it go on its way out.
    players[i] = std::make_unique<RawPlayer>(balancerPort());
    EXPECT_TRUE(players[i]->logIn(names[i], u"pw"_s));
    EXPECT_EQ(serverOf(names[i], 1), 1);
  }
  // Everyone is in the lobby again, on the one server left: a list that
  // came before the last login lacks a name, a later one holds all four.
  players[0]->send({u"ONLINELIST"_s});
  QStringList list;
  for (list = players[0]->waitFor(u"onlinelist"); !list.isEmpty() && list.value(1) != u"4"_s;)
    list = players[0]->waitFor(u"onlinelist");
  ASSERT_EQ(list.value(1), u"4"_s);
  for (const QString& name : names) EXPECT_TRUE(list.contains(name)) << name.toStdString();
}

}  // namespace
