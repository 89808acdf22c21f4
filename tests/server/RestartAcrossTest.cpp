// A restart seen from the other server of the lobby: what is said during
// it, and the way back in.
#include "ServersFixture.h"

using namespace Qt::StringLiterals;

namespace {

const QByteArray kNotDelivered =
    wire({"saymsg", "Not delivered: the lobby is having trouble. Please try again.", "12"});

class RestartAcross : public ServersFixture {
 protected:
  void configure(lobbyd::ServerConfig& config, int) override {
    config.drainListenerClosedMs = 1500;
    config.restartCloseGraceMs = 3000;
  }
  // Alice on the first server, having taken restart; bob on the second.
  void ridingAlice() {
    twoPlayers(0, 0, 0);
    alice->send(wire({"FEATURES", "restart"}));
    expectQuiet();
  }
  void say(const QByteArray& text) {
    alice->send(wire({"saymsg", text}));
    const QByteArray line = "alice: " + text;
    EXPECT_EQ(bob->nextWith("saymsg"), wire({"saymsg", line, "15"}));
  }
};

TEST_F(RestartAcross, WhatIsSaidInEveryPhaseReachesTheOtherServer) {
  ridingAlice();
  server(0).drain(u"The server is restarting; please log in again."_s);
  say("while the balancer looks elsewhere");
  const QByteArray told = alice->nextWith("restarting");
  ASSERT_FALSE(told.isEmpty());
  say("before I go");
  // The token is the lobby's: the other server takes it, once.
  const QByteArray token = told.split('\0').value(2);
  alice->close();
  ASSERT_TRUE(pumpUntil([this] { return !server(1).cluster().player(u"alice"_s); }));
  const QByteArray login = LobbyTest::loginBytesFor("alice", "x").chopped(1) + token + "\0\xED"_ba;
  for (const bool first : {true, false}) {
    TestClient again(server(1).port());
    again.send(login);
    const QByteArray answer = again.next();
    EXPECT_EQ(answer.startsWith("maxinfo"), first) << answer.data();
  }
}

// The second server's listening session is gone (as after the database
// restarted, before it listens again): what it cannot hear is told.
TEST_F(RestartAcross, ALineThatMissesAServerIsToldNotDelivered) {
  ridingAlice();
  sql(u"UPDATE lobby_servers SET listen_pid = -1 WHERE id = ?"_s, {cluster(1).id()});
  alice->send(wire({"saymsg", "anyone?"}));
  EXPECT_EQ(alice->next(), wire({"saymsg", "alice: anyone?", "15"}));
  EXPECT_EQ(alice->next(), kNotDelivered);
  // The line is kept and sent together or neither: bob's server, though
  // listening in truth, hears nothing either (expectQuiet's line comes next).
  cluster(1).reconnected();
  expectQuiet();
}

// A server started again joins a lobby that goes on talking: from its very
// first row the others must count it as listening, or every line said while
// its first beat reads the lobby is told as not delivered.
TEST_F(RestartAcross, AServerThatJoinsListensFromItsFirstRow) {
  lobbyd::Database db;
  ASSERT_TRUE(db.open(database().target(), nullptr));
  ASSERT_TRUE(db.execute(u"CREATE TABLE first_rows (id TEXT, listen_pid INTEGER)"_s));
  ASSERT_TRUE(db.execute(u"CREATE FUNCTION note_first_row() RETURNS trigger LANGUAGE plpgsql AS"
                         " 'BEGIN INSERT INTO first_rows VALUES (NEW.id, NEW.listen_pid); RETURN NEW; END'"_s));
  ASSERT_TRUE(db.execute(u"CREATE TRIGGER first_row AFTER INSERT ON lobby_servers"
                         " FOR EACH ROW EXECUTE FUNCTION note_first_row()"_s));
  startServer();
  ASSERT_FALSE(HasFatalFailure());
  QSqlQuery& first = db.run(u"SELECT listen_pid FROM first_rows WHERE id = ?"_s, {cluster(2).id()});
  ASSERT_TRUE(first.next());
  const QVariant written = first.value(0);
  QSqlQuery& now = db.run(u"SELECT listen_pid FROM lobby_servers WHERE id = ?"_s, {cluster(2).id()});
  ASSERT_TRUE(now.next());
  EXPECT_FALSE(written.isNull());
  EXPECT_EQ(written, now.value(0));
}

}  // namespace
