#pragma once

#include "FakeClock.h"
#include "LobbyFixture.h"
#include "TestDatabase.h"
#include "server/cluster/SharedCluster.h"

#include <memory>
#include <vector>

// Several servers on one PostgreSQL database, each with its own fake clock
// and a switch that makes its database unreachable.
class ServersFixture : public testing::Test {
 protected:
  void SetUp() override;

  // How many servers, and each one's configuration before it starts.
  virtual int serverCount() const { return 2; }
  virtual void configure(lobbyd::ServerConfig&, int /*index*/) {}

  // One more server, as SetUp starts each: server(serverCount()) and on.
  void startServer();
  lobbyd::Server& server(int i) { return *servers_[std::size_t(i)]; }
  lobbyd::SharedCluster& cluster(int i) { return dynamic_cast<lobbyd::SharedCluster&>(server(i).cluster()); }
  FakeClock& clock(int i) { return *clocks_[std::size_t(i)]; }
  // While set, server i's statements and reconnects fail as if its
  // database were gone.
  void setOutage(int i, bool on) { *outages_[std::size_t(i)] = on; }
  const TestDatabase& database() const { return db_; }
  // One statement on a connection of the test's own.
  void sql(const QString& statement, std::initializer_list<QVariant> values = {});

  void createAccount(const QString& name, int level);
  std::unique_ptr<TestClient> logIn(int on, const QString& name);
  // Alice on server `aliceOn`, bob on the other; both see the whole lobby.
  void twoPlayers(int aliceOn, int aliceLevel, int bobLevel);
  // Alice says "sync": both hear it next, so nothing else came before.
  void expectQuiet();

  QStringList logLines;
  std::unique_ptr<TestClient> alice;
  std::unique_ptr<TestClient> bob;

 private:
  TestDatabase db_{TestDatabase::Needs::Postgres};
  std::vector<std::shared_ptr<FakeClock>> clocks_;
  std::vector<std::shared_ptr<bool>> outages_;
  std::vector<std::unique_ptr<lobbyd::Server>> servers_;
};
