#include "HistoryReplay.h"
#include "LobbyFixture.h"
#include "server/store/ChatHistory.h"
#include "server/store/Database.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

class History : public LobbyTest {
 protected:
  void configure(lobbyd::ServerConfig& config) override { config.historyDays = historyDays; }
  // Carol arrives and takes the history.
  Replay carolArrives() {
    createAccount(u"carol"_s);
    carol = logIn(u"carol"_s);
    carol->send(wire({"FEATURES", "playerdelta", "history"}));
    return readReplay(*carol);
  }
  int historyDays = 7;
  std::unique_ptr<TestClient> carol;
};

// Kept: what everyone saw. Never kept: whispers, staff-only lines, notices.
TEST_F(History, WhatEveryoneSawIsKeptAndNothingElse) {
  twoPlayers(1);
  const qint64 before = QDateTime::currentMSecsSinceEpoch();
  const QByteArray said[] = {
      wire({"saymsg", "hello"}),       wire({"broadcastmsg", "all"}), wire({"EMOTEMSG", "waves"}),
      wire({"globalmsg", "g"}),        wire({"adminmsg", "staff only"}), wire({"playermsg", "bob", "psst"}),
      wire({"checkcommands", "/away"}), wire({"checkcommands", "/back"}),
  };
  // One at a time, past the chat limit's burst.
  for (const QByteArray& m : said) {
    alice->send(m);
    ASSERT_FALSE(alice->next().isEmpty());  // each is answered to her somehow
    advance(5000);
  }
  alice->send(wire({"saymsg", "sync"}));
  const QByteArray sync = wire({"saymsg", "alice: sync", "15"});
  for (QByteArray m = bob->next(); m != sync; m = bob->next()) ASSERT_FALSE(m.isEmpty()) << "sync never came";
  const Replay replay = carolArrives();
  EXPECT_EQ(replay.texts(), (QList<QByteArray>{"alice: hello/15", "alice broadcasts: all/11", "* alice waves/13",
                                               "[Global] alice: g/10", "alice: sync/15"}));
  const QList<qint64> ids = replay.ids();
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()) && ids.first() > 0);
  for (const auto& line : replay.lines) {
    EXPECT_EQ(line[1], "");  // the lobby's own chat
    EXPECT_GE(line[3].toLongLong(), before);
    EXPECT_LE(line[3].toLongLong(), QDateTime::currentMSecsSinceEpoch());
  }
  EXPECT_EQ(replay.end, (QList<QByteArray>{"historyend", "", QByteArray::number(ids.last())}));
}

// A live line carries its id only to the sessions that took the history.
TEST_F(History, LiveLinesCarryTheirIdsToThoseWhoTookTheHistory) {
  twoPlayers(0);
  const Replay replay = carolArrives();
  EXPECT_TRUE(replay.lines.isEmpty());
  EXPECT_EQ(replay.end, (QList<QByteArray>{"historyend", "", ""}));
  alice->send(wire({"saymsg", "hi"}));
  const QList<QByteArray> withId = fieldsOf(carol->nextWith("saymsg"));
  ASSERT_EQ(withId.size(), 4);
  EXPECT_EQ(withId.mid(0, 3), (QList<QByteArray>{"saymsg", "alice: hi", "15"}));
  EXPECT_GT(withId[3].toLongLong(), 0);
  EXPECT_EQ(bob->nextWith("saymsg"), wire({"saymsg", "alice: hi", "15"}));

  carol->send(wire({"HISTORY", "", "0"}));
  const Replay asked = readReplay(*carol);
  EXPECT_EQ(asked.ids(), QList<qint64>{withId[3].toLongLong()});
}

// After an id: none, some, and at most 200 at a time.
TEST_F(History, AnAnswerHoldsTheLinesAfterTheIdTwoHundredAtATime) {
  lobbyd::Database db;
  QString error;
  ASSERT_TRUE(db.open(databaseTarget(), &error)) << error.toStdString();
  QList<lobbyd::KeptLine> lines;
  for (int i = 0; i < 205; ++i) lines.append({0, {}, 1000 + i, u"ann: %1"_s.arg(i), 15, u"ann"_s});
  ASSERT_TRUE(db.transaction([&] { return lobbyd::ChatHistory(db).insert(lines); }));
  const Replay arrival = carolArrives();
  EXPECT_EQ(arrival.lines.size(), 50);
  EXPECT_EQ(arrival.lines.first()[4], "ann: 155");

  struct Case {
    qint64 after;
    int count;
    qint64 last;
  };
  const Case cases[] = {{0, 200, lines[199].id}, {lines[199].id, 5, lines[204].id}, {lines[204].id, 0, lines[204].id}};
  for (const Case& c : cases) {
    carol->send(wire({"HISTORY", "", QByteArray::number(c.after)}));
    const Replay answer = readReplay(*carol);
    EXPECT_EQ(answer.lines.size(), c.count) << c.after;
    EXPECT_EQ(answer.end, (QList<QByteArray>{"historyend", "", QByteArray::number(c.last)})) << c.after;
  }
}

// A room's lines are kept for its members: a member who joins is shown its
// last lines after the member list, live lines carry their ids, and a
// player outside the room reads none of them.
TEST_F(History, ARoomsLinesAreKeptForItsMembers) {
  twoPlayers(0);
  alice->send(wire({"FEATURES", "rooms", "history"}));
  readReplay(*alice);
  alice->send(wire({"JOINROOM", "main"}));
  alice->nextWith("roomjoined");
  EXPECT_EQ(readReplay(*alice).end, (QList<QByteArray>{"historyend", "main", ""}));
  alice->send(wire({"ROOMSAY", "main", "in the room"}));
  const QList<QByteArray> live = fieldsOf(alice->nextWith("roommsg"));
  ASSERT_EQ(live.size(), 5);
  EXPECT_EQ(live.mid(0, 4), (QList<QByteArray>{"roommsg", "main", "alice: in the room", "15"}));

  bob->send(wire({"FEATURES", "rooms", "history"}));
  EXPECT_TRUE(readReplay(*bob).lines.isEmpty());  // the lobby's own chat holds nothing of it
  bob->send(wire({"HISTORY", "main", "0"}) + wire({"saymsg", "outside"}));
  // No answer for a room he is not in: what comes before his own line is
  // only the room counts.
  for (QList<QByteArray> f = fieldsOf(bob->next()); f.value(0) != "saymsg"; f = fieldsOf(bob->next()))
    ASSERT_EQ(f.value(0), "roomcount");
  bob->send(wire({"JOINROOM", "Main"}));
  bob->nextWith("roomjoined");
  const Replay room = readReplay(*bob);
  EXPECT_EQ(room.texts(), QList<QByteArray>{"alice: in the room/15"});
  EXPECT_EQ(room.lines.value(0).value(1), "main");
  EXPECT_EQ(room.ids(), QList<qint64>{live[4].toLongLong()});
}

class NoHistory : public History {
 protected:
  void SetUp() override {
    historyDays = 0;
    History::SetUp();
  }
};

// Keeping nothing offers nothing: the history cannot be taken or asked for.
TEST_F(NoHistory, IsNotOfferedAndNothingIsKept) {
  createAccount(u"alice"_s);
  alice = std::make_unique<TestClient>(server().port());
  alice->send(loginBytesFor("alice", "pw"));
  EXPECT_EQ(alice->nextWith("loginok"), wire({"loginok", "1", "alice", "0", "", "0", "playerdelta rooms playerbatch"}));
  alice->nextWith("onlinelist");
  alice->send(wire({"FEATURES", "history"}) + wire({"HISTORY", "", "0"}) + wire({"saymsg", "hi"}));
  EXPECT_EQ(alice->next(), wire({"saymsg", "alice: hi", "15"}));
  lobbyd::Database db;
  QString error;
  ASSERT_TRUE(db.open(databaseTarget(), &error)) << error.toStdString();
  EXPECT_TRUE(lobbyd::ChatHistory(db).last({}, 10).isEmpty());
}

}  // namespace
