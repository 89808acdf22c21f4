#include "HistoryReplay.h"
#include "ServersFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Servers on one database answer from the one store, with one sequence.
using HistoryAcross = ServersFixture;

TEST_F(HistoryAcross, EveryServerKeepsAndAnswersInOneOrder) {
  twoPlayers(0, 0, 0);
  alice->send(wire({"saymsg", "from one"}));
  bob->nextWith("saymsg");
  bob->send(wire({"saymsg", "from two"}));
  alice->nextWith("saymsg");
  createAccount(u"carol"_s, 0);
  auto carol = logIn(0, u"carol"_s);
  carol->send(wire({"FEATURES", "history"}));
  const Replay replay = readReplay(*carol);
  EXPECT_EQ(replay.texts(), (QList<QByteArray>{"alice: from one/15", "bob: from two/15"}));
  const QList<qint64> ids = replay.ids();
  ASSERT_EQ(ids.size(), 2);
  EXPECT_LT(ids[0], ids[1]);
  // A line from the other server reaches her live with its id.
  bob->send(wire({"saymsg", "again"}));
  const QList<QByteArray> live = fieldsOf(carol->nextWith("saymsg"));
  ASSERT_EQ(live.size(), 4);
  EXPECT_GT(live[3].toLongLong(), ids[1]);
}

}  // namespace
