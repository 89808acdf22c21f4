/*
 * Checks how news of who is online reaches a client: as whole lists or, once its session has asked
 * for playerdelta in a FEATURES message, as single playerjoined and playerleft messages. The
 * table-driven test logs alice in, lets her send her features and watches what she receives as bob
 * comes and goes. A further test covers the first list after a login. The last one calls
 * PlayerListChanges directly with two lists and needs no server.
 */
#include "LobbyFixture.h"
#include "server/protocol/PlayerChanges.h"

using namespace Qt::StringLiterals;

namespace {

struct Negotiation {
  std::string name;
  QList<QByteArray> features;  // empty: no FEATURES sent
  QByteArray whenBobComes;
  QByteArray whenBobGoes;
};

class PlayerDelta : public LobbyTest, public testing::WithParamInterface<Negotiation> {};

// Alice, the first in, says what she takes; bob comes and goes.
TEST_P(PlayerDelta, IsSentOnlyToSessionsThatTookIt) {
  const Negotiation& row = GetParam();
  createAccount(u"alice"_s);
  createAccount(u"bob"_s);
  alice = logIn(u"alice"_s);
  // The features go out before bob logs in, so that his arrival is the first change they can
  // affect.
  if (!row.features.isEmpty()) {
    QList<QByteArrayView> fields{"FEATURES"};
    for (const QByteArray& f : row.features) fields.append(f);
    alice->send(wire(fields));
  }
  bob = logIn(u"bob"_s);
  // next() takes whatever comes first, so a whole list sent on top of a delta would turn up at the
  // following check and fail it.
  EXPECT_EQ(alice->next(), row.whenBobComes);
  bob->close();
  EXPECT_EQ(alice->next(), row.whenBobGoes);
  // Asked for, the whole list comes either way.
  alice->send(wire({"ONLINELIST"}));
  EXPECT_EQ(alice->next(), wire({"onlinelist", "1", "alice", "1"}));
}

// The number after a name is the player's index: alice came first and has 1, bob has 2. playerleft
// carries the name alone.
const QByteArray kWholeWithBob = wire({"onlinelist", "2", "alice", "1", "bob", "2"});
const QByteArray kWholeAlone = wire({"onlinelist", "1", "alice", "1"});
const QByteArray kJoined = wire({"playerjoined", "bob", "2"});
const QByteArray kLeft = wire({"playerleft", "bob"});

INSTANTIATE_TEST_SUITE_P(Table, PlayerDelta,
                         testing::Values(Negotiation{"Taken", {"playerdelta"}, kJoined, kLeft},
                                         Negotiation{"TakenInAnyCase", {"PlayerDelta"}, kJoined, kLeft},
                                         Negotiation{
                                             "TakenBesideAnUnknownOne", {"colours", "playerdelta"}, kJoined, kLeft},
                                         Negotiation{"NotTaken", {}, kWholeWithBob, kWholeAlone},
                                         Negotiation{"OnlyAnUnknownOneTaken", {"colours"}, kWholeWithBob, kWholeAlone}),
                         ParamName<Negotiation>);

TEST_F(LobbyTest, TheListAfterALoginIsWholeEvenForAFeatureTakenAtOnce) {
  createAccount(u"alice"_s);
  auto client = connect();
  // FEATURES straight behind the login, before any list has gone out.
  client->send(loginBytesFor("alice", "pw") + wire({"FEATURES", "playerdelta"}));
  // A delta only makes sense against a list the client already holds, so the first one has to be
  // whole.
  EXPECT_EQ(client->nextWith("onlinelist"), wire({"onlinelist", "1", "alice", "1"}));
}

// Leaves go first because a player can be in both groups: when a moves from index 1 to 3,
// playerleft a and then playerjoined a 3 end with a in the list, while the other order would
// remove the entry just added. A name that differs only in case, under the same index, is no
// change.
TEST(PlayerListChanges, LeavesFirstThenJoinsInIndexOrder) {
  using Entries = QList<lobbyd::Out::OnlineEntry>;
  struct Row {
    const char* name;
    Entries before;
    Entries after;
    QList<QByteArray> changes;
  };
  const Row rows[] = {
      {"Nothing", {{u"a"_s, 1}}, {{u"a"_s, 1}}, {}},
      {"OneIn", {{u"a"_s, 1}}, {{u"a"_s, 1}, {u"b"_s, 2}}, {wire({"playerjoined", "b", "2"})}},
      {"OneOut", {{u"a"_s, 1}, {u"b"_s, 2}}, {{u"b"_s, 2}}, {wire({"playerleft", "a"})}},
      {"InAndOut",
       {{u"a"_s, 1}, {u"b"_s, 2}},
       {{u"c"_s, 1}, {u"b"_s, 2}, {u"d"_s, 3}},
       {wire({"playerleft", "a"}), wire({"playerjoined", "c", "1"}), wire({"playerjoined", "d", "3"})}},
      {"BackUnderAnotherIndex",
       {{u"a"_s, 1}, {u"b"_s, 2}},
       {{u"b"_s, 2}, {u"a"_s, 3}},
       {wire({"playerleft", "a"}), wire({"playerjoined", "a", "3"})}},
      {"NameCaseIsTheSamePlayer", {{u"Ann"_s, 1}}, {{u"ann"_s, 1}}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(lobbyd::PlayerListChanges(row.before, row.after), row.changes);
  }
}

}  // namespace
