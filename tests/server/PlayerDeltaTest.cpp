#include "LobbyFixture.h"
#include "server/protocol/PlayerChanges.h"

#include <optional>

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
                                         // One join in a burst comes alone whatever else was taken.
                                         Negotiation{"BatchesTakenToo", {"playerdelta", "playerbatch"}, kJoined, kLeft},
                                         Negotiation{"OnlyBatchesTaken", {"playerbatch"}, kWholeWithBob, kWholeAlone},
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

// Batched, for sessions that took playerbatch: two newcomers or more in one message.
TEST(PlayerListChanges, LeavesFirstThenJoinsInIndexOrder) {
  using Entries = QList<lobbyd::Out::OnlineEntry>;
  struct Row {
    const char* name;
    Entries before;
    Entries after;
    QList<QByteArray> changes;
    std::optional<QList<QByteArray>> batched = std::nullopt;  // none: the same
  };
  const Row rows[] = {
      {"Nothing", {{u"a"_s, 1}}, {{u"a"_s, 1}}, {}},
      {"OneIn", {{u"a"_s, 1}}, {{u"a"_s, 1}, {u"b"_s, 2}}, {wire({"playerjoined", "b", "2"})}},
      {"OneOut", {{u"a"_s, 1}, {u"b"_s, 2}}, {{u"b"_s, 2}}, {wire({"playerleft", "a"})}},
      {"InAndOut",
       {{u"a"_s, 1}, {u"b"_s, 2}},
       {{u"c"_s, 1}, {u"b"_s, 2}, {u"d"_s, 3}},
       {wire({"playerleft", "a"}), wire({"playerjoined", "c", "1"}), wire({"playerjoined", "d", "3"})},
       QList<QByteArray>{wire({"playerleft", "a"}), wire({"playersjoined", "c", "1", "d", "3"})}},
      {"BackUnderAnotherIndex",
       {{u"a"_s, 1}, {u"b"_s, 2}},
       {{u"b"_s, 2}, {u"a"_s, 3}},
       {wire({"playerleft", "a"}), wire({"playerjoined", "a", "3"})}},
      {"NameCaseIsTheSamePlayer", {{u"Ann"_s, 1}}, {{u"ann"_s, 1}}, {}},
      {"TwoIn",
       {{u"a"_s, 1}},
       {{u"a"_s, 1}, {u"b"_s, 2}, {u"c"_s, 3}},
       {wire({"playerjoined", "b", "2"}), wire({"playerjoined", "c", "3"})},
       QList<QByteArray>{wire({"playersjoined", "b", "2", "c", "3"})}},
      {"TwoOut", {{u"a"_s, 1}, {u"b"_s, 2}}, {}, {wire({"playerleft", "a"}), wire({"playerleft", "b"})}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(lobbyd::PlayerListChanges(row.before, row.after), row.changes);
    const lobbyd::PlayerListChange change = lobbyd::PlayerListDifference(row.before, row.after);
    EXPECT_EQ(lobbyd::ChangeMessages(change, true), row.batched.value_or(row.changes));
  }
}

// The list goes out only when the test sends it, so that two logins fall
// in one burst.
class BatchedJoins : public LobbyTest {
 protected:
  void configure(lobbyd::ServerConfig& config) override { config.onlineListDelayMs = 3'600'000; }

  // As a client does: the features in answer to loginok's offer; the list
  // it then asks for comes once they are taken.
  std::unique_ptr<TestClient> logInTaking(const char* name, QList<QByteArrayView> features) {
    createAccount(QString::fromLatin1(name));
    auto client = connect();
    client->send(loginBytesFor(name, "pw"));
    EXPECT_FALSE(client->nextWith("loginok").isEmpty()) << name;
    if (features.isEmpty()) return client;
    features.prepend("FEATURES");
    client->send(wire(features) + wire({"ONLINELIST"}));
    EXPECT_FALSE(client->nextWith("onlinelist").isEmpty()) << name;
    return client;
  }
};

TEST_F(BatchedJoins, GoAsOneMessageOnlyToSessionsThatTookBatches) {
  alice = logInTaking("alice", {"playerdelta", "playerbatch"});
  bob = logInTaking("bob", {"playerdelta"});
  auto carl = logInTaking("carl", {});
  auto dave = logInTaking("dave", {});
  // A newcomer's list request sends nobody else the burst that is due.
  expectQuiet();
  // Each then hears what changed since the list it was sent itself.
  server().sendOnlineListNow();
  EXPECT_EQ(alice->next(), wire({"playersjoined", "bob", "2", "carl", "3", "dave", "4"}));
  EXPECT_EQ(bob->next(), wire({"playerjoined", "carl", "3"}));
  EXPECT_EQ(bob->next(), wire({"playerjoined", "dave", "4"}));
  EXPECT_EQ(carl->nextWith("onlinelist"), wire({"onlinelist", "4", "alice", "1", "bob", "2", "carl", "3", "dave", "4"}));
  expectQuiet();
}


// Each player on the server adds to the wait before a burst goes out: in a
// big lobby every list costs a message to each of them.
class ListWait : public BatchedJoins, public testing::WithParamInterface<int> {
 protected:
  void configure(lobbyd::ServerConfig& config) override {
    config.onlineListDelayMs = 0;
    config.onlineListDelayPerPlayerUs = GetParam();
  }
};

TEST_P(ListWait, GrowsWithThePlayersOnTheServer) {
  alice = logInTaking("alice", {"playerdelta"});
  bob = logInTaking("bob", {"playerdelta"});
  alice->send(wire({"saymsg", "sync"}));
  // Without a wait her own list may have come twice: the one she asked
  // for, and the burst of her login.
  if (GetParam() == 0) {
    EXPECT_EQ(alice->nextWith("playerjoined"), wire({"playerjoined", "bob", "2"}));
  }
  EXPECT_EQ(alice->next(), wire({"saymsg", "alice: sync", "15"}));
}

INSTANTIATE_TEST_SUITE_P(MicrosecondsPerPlayer, ListWait, testing::Values(0, 1'000'000'000));

}  // namespace
