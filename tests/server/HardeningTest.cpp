// Hostile clients against a real server on loopback, with the server's
// clock moved by the test wherever a rule waits.
#include "LobbyFixture.h"

#include <QDir>

#include <sodium.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Every 127.x.x.x address is local on Linux, so a client can bind to this one and the server
// counts it apart from clients of the default 127.0.0.1.
const QHostAddress kFlooder(u"127.0.0.2"_s);
const QByteArray kWrongPassword = wire({"alertmsg", "Wrong user name or password."});

// Accounts made by `createAccount` log in with "pw" in these tests, so "guess" fails for any of
// them, and for names that have no account.
QByteArray wrongLogin(QByteArrayView name) { return LobbyTest::loginBytesFor(name, "guess"); }

// The clock moves only through `advance`, so each wait can be checked to the millisecond. Three
// failures are free; the fourth, fifth and sixth guesses then wait 1000, 2000 and 4000 ms. The
// answer must stay the same throughout, so that a waiting guess reveals nothing.
TEST_F(LobbyTest, GuessesPastTheFreeOnesWaitLongerEachTimeAndSayTheSame) {
  createAccount(u"alice"_s);
  auto guesser = connect();
  for (int i = 0; i < 3; ++i) {
    guesser->send(wrongLogin("alice"));
    EXPECT_EQ(guesser->next(), kWrongPassword);
  }
  for (const int waitMs : {1000, 2000, 4000}) {
    guesser->send(wrongLogin("alice"));
    // The wait runs from the previous attempt on the server's clock. The guess must still be held
    // one millisecond short of it and be answered once that last millisecond has passed.
    advance(waitMs - 1);
    EXPECT_TRUE(guesser->next(200).isEmpty()) << "answered before " << waitMs << " ms";
    advance(1);
    EXPECT_EQ(guesser->next(), kWrongPassword);
  }
  // The right password waits its turn too, then clears the count.
  guesser->send(loginBytes("alice", "alice", "pw"));
  // Six failures stand against alice by now, so the next wait is 1000 doubled three times, 8000
  // ms. The right password is not let past it.
  advance(8000);
  EXPECT_FALSE(guesser->nextWith("loginok").isEmpty());
  guesser->close();
  // The server handles the close in its own time. Waiting until nobody is online keeps the old
  // session out of the next login.
  ASSERT_TRUE(pumpUntil([this] { return server().lobby().onlineCount() == 0; }));
  auto again = connect();
  // This is answered without moving the clock, which shows that the account's count was cleared.
  // The address keeps its own count after a success, so the prompt answer also relies on the
  // address still being within its free failures.
  again->send(wrongLogin("alice"));
  EXPECT_EQ(again->next(), kWrongPassword);
}

// A deletion carries a password, so it could be used to test guesses if it were not throttled like
// a login: three answers at once, and the fourth after 1000 ms.
TEST_F(LobbyTest, DeletionRequestsAreGuessesToo) {
  createAccount(u"alice"_s);
  auto guesser = connect();
  const QByteArray refused = wire({"plainmsg", "Wrong user name or password: no account was deleted.", "2"});
  for (int i = 0; i < 3; ++i) {
    guesser->send(wire({"delimaccounted", "alice", "guess"}));
    EXPECT_EQ(guesser->next(), refused);
  }
  guesser->send(wire({"delimaccounted", "alice", "guess"}));
  EXPECT_TRUE(guesser->next(200).isEmpty());
  advance(1000);
  EXPECT_EQ(guesser->next(), refused);
}

// With one free failure per address, a single wrong guess is enough to make all later guesses from
// that address wait. With two pending places per address, the third waiting guess is turned away.
class FairHashing : public LobbyTest {
  void configure(lobbyd::ServerConfig& config) override {
    config.maxPendingHashesPerAddress = 2;
    config.guesses.freePerAddress = 1;
  }
};

TEST_F(FairHashing, AFloodFromOneAddressCannotKeepOutALoginFromAnother) {
  createAccount(u"victim"_s);
  createAccount(u"alice"_s);
  // This failure uses up the address's free one. The victim's account has only one failure, so the
  // waits that follow come from the address and not from the account.
  auto first = connect(kFlooder);
  first->send(wrongLogin("victim"));
  EXPECT_EQ(first->next(), kWrongPassword);
  // The flooding address's guesses now wait, and only two may wait at once.
  std::vector<std::unique_ptr<TestClient>> flood;
  // Each guess has a connection of its own, because the cap belongs to the address and not to the
  // connection. The first two are held and the third is answered busy at once.
  for (int i = 0; i < 3; ++i) {
    flood.push_back(connect(kFlooder));
    flood.back()->send(wrongLogin("victim"));
  }
  EXPECT_EQ(flood.back()->next(), wire({"alertmsg", "The server is busy. Please try again in a moment."}));
  // Alice logs in from the default address, which has no failures and nothing queued, so her login
  // goes through while the flood is still held.
  logIn(u"alice"_s);
  EXPECT_TRUE(flood.front()->next(200).isEmpty());
}

// Creations are counted when one is attempted for real: answers of "busy"
// (no place in the password queue, or one already waiting) cost none.
struct ChargeCase {
  std::string name;
  // Zero leaves no place for any password job, so every creation is answered busy before it is
  // attempted.
  int queuePlaces;
  std::vector<QByteArray> answers;  // to ann, ben, cat, dan, eve in turn
  int leftAfter;                    // creations the address still has
};

// `LobbyTest` is already a gtest fixture, so the parameter comes from `WithParamInterface`;
// `TestWithParam` would bring in a second `Test` base.
class CreationCharging : public LobbyTest, public testing::WithParamInterface<ChargeCase> {
  void configure(lobbyd::ServerConfig& config) override {
    config.maxPendingHashes = GetParam().queuePlaces;
    config.creationsPerAddress = {3, 20'000};
  }
};

TEST_P(CreationCharging, OnlyAttemptsCount) {
  auto client = connect();
  const QByteArrayView names[] = {"ann", "ben", "cat", "dan", "eve"};
  // Each answer is awaited before the next request, so no creation finds an earlier one from this
  // client still waiting. A case may list five answers at most, one for each name.
  for (std::size_t i = 0; i < GetParam().answers.size(); ++i) {
    client->send(wire({"newfaccountied", names[i], "pw", "", "", "", "", "0", "12/24/26", ""}));
    EXPECT_EQ(client->next(), GetParam().answers[i]) << i;
  }
  // What is left is counted by using it up: each yes from `mayCreateAccount` spends one creation.
  // The bound of 10 ends the loop if the server never says no. The address must be the one
  // `connect` uses by default.
  int left = 0;
  while (left < 10 && server().mayCreateAccount(u"127.0.0.1"_s)) ++left;
  EXPECT_EQ(left, GetParam().leftAfter);
}

const QByteArray kCreated = wire({"plainmsg", "The account ann has been created. You can log in now.", "3"});
const QByteArray kCreationBusy = wire({"plainmsg", "The server is busy. Please try again in a moment.", "1"});
const QByteArray kTooManyCreated = wire(
    {"plainmsg", "Too many accounts have been created from your address. Please try again in a few minutes.", "1"});

// The allowance starts at three and the clock stands still, so none comes back during a case. Five
// busy answers leave 3, one created account leaves 2, and three created accounts leave 0, with the
// two refusals after them changing nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, CreationCharging,
    testing::Values(ChargeCase{"busy", 0, {kCreationBusy, kCreationBusy, kCreationBusy, kCreationBusy, kCreationBusy}, 3},
                    ChargeCase{"one_created", 64, {kCreated}, 2},
                    ChargeCase{"past_the_limit",
                               64,
                               {kCreated, wire({"plainmsg", "The account ben has been created. You can log in now.", "3"}),
                                wire({"plainmsg", "The account cat has been created. You can log in now.", "3"}),
                                kTooManyCreated, kTooManyCreated},
                               0}),
    ParamName<ChargeCase>);

TEST_F(LobbyTest, AnAddressMayCreateAFewAccountsAMinute) {
  auto client = connect();
  auto create = [&](QByteArrayView name) {
    client->send(wire({"newfaccountied", name, "pw", "", "", "", "", "0", "12/24/26", ""}));
    return client->next();
  };
  for (const QByteArray& name : {"ann"_ba, "ben"_ba, "cat"_ba}) {
    const QByteArray created = "The account " + name + " has been created. You can log in now.";
    EXPECT_EQ(create(name), wire({"plainmsg", created, "3"}));
  }
  const QByteArray tooMany = wire(
      {"plainmsg", "Too many accounts have been created from your address. Please try again in a few minutes.", "1"});
  EXPECT_EQ(create("dan"), tooMany);
  // Dan was already refused at 0 ms and is refused again at 19,999, yet passes at 20,000. A
  // refused attempt therefore neither costs a creation nor restarts the wait.
  advance(19'999);
  EXPECT_EQ(create("dan"), tooMany);
  advance(1);
  EXPECT_EQ(create("dan"), wire({"plainmsg", "The account dan has been created. You can log in now.", "3"}));
  EXPECT_FALSE(server().accounts().find(u"dan"_s) == std::nullopt);
  // Ann, ben, cat and dan: the two refused attempts left no account behind.
  EXPECT_EQ(server().accounts().count(), 4);
}

TEST_F(LobbyTest, EveryAccountRequestGetsExactlyOneAnswer) {
  createAccount(u"alice"_s);
  const struct {
    const char* name;
    QByteArray request;
    QByteArray answer;
  } rows[] = {
      {"Created", wire({"newfaccountied", "ann", "pw", "", "", "", "", "0", "", ""}),
       wire({"plainmsg", "The account ann has been created. You can log in now.", "3"})},
      {"Taken", wire({"newfaccountied", "alice", "pw", "", "", "", "", "0", "", ""}),
       wire({"plainmsg", "The name alice is taken. Please choose another.", "1"})},
      {"DeleteWrong", wire({"delimaccounted", "alice", "nope"}),
       wire({"plainmsg", "Wrong user name or password: no account was deleted.", "2"})},
      {"DeleteUnknown", wire({"delimaccounted", "zed", "pw"}),
       wire({"plainmsg", "Wrong user name or password: no account was deleted.", "2"})},
      {"Deleted", wire({"delimaccounted", "ann", "pw"}), wire({"plainmsg", "The account ann has been deleted.", "3"})},
  };
  // The rows share one server and depend on their order: ann is created in the first and deleted
  // in the last. Each has a fresh connection, so a late second answer shows up in the row that
  // caused it.
  for (const auto& r : rows) {
    auto client = connect();
    client->send(r.request);
    EXPECT_EQ(client->next(), r.answer) << r.name;
    EXPECT_TRUE(client->next(200).isEmpty()) << r.name;
  }
}

class Timeouts : public LobbyTest {};

TEST_F(Timeouts, ASilentOrUnfinishedConnectionIsClosedAndAPlayerIsNot) {
  createAccount(u"alice"_s);
  auto silent = connect();
  auto player = logIn(u"alice"_s);
  // The silent connection must be counted before the clock moves. If it were accepted later, its
  // 30 seconds would start later too, and the check at exactly 30,000 ms would fail.
  ASSERT_TRUE(pumpUntil([this] { return server().lobby().connectionCount() == 2; }));
  advance(29'999);
  EXPECT_TRUE(silent->isConnected());
  advance(1);
  EXPECT_TRUE(silent->waitClosed());
  // A logged-in player may be quiet, but not stop in the middle of a message.
  player->send("saymsg\0half"_ba);
  // The predicate is never true, so this just runs the loop for 100 ms. The 60 seconds for
  // finishing a message start when its first part arrives, which must happen before the clock is
  // moved.
  pumpUntil([] { return false; }, 100);  // the half message reaches the server
  advance(59'999);
  EXPECT_TRUE(player->isConnected());
  advance(1);
  EXPECT_TRUE(player->waitClosed());
  EXPECT_EQ(logLines.filter(u"logout alice (message left unfinished)"_s).size(), 1);
}

class GuestCaps : public LobbyTest {
  void configure(lobbyd::ServerConfig& config) override {
    config.maxGuestsPerAddress = 2;
    config.maxGuests = 3;
  }
};

// Alice is logged in and takes no guest place. Guests a and b fill their address's two, so c is
// refused for its address. Guest d takes the third and last place, so e is refused as busy
// although its address holds only one. The clock stands still, so no guest has been silent long
// enough to give up its place to e.
TEST_F(GuestCaps, ConnectionsThatHaveNotLoggedInAreCappedPerAddressAndInAll) {
  createAccount(u"alice"_s);
  auto player = logIn(u"alice"_s);  // a player is no guest
  auto a = connect();
  auto b = connect();
  auto c = connect();
  EXPECT_EQ(c->next(), wire({"alertmsg",
                             "Too many connections from your address are waiting to log in. Please try again later."}));
  EXPECT_TRUE(c->waitClosed());
  auto d = connect(kFlooder);
  auto e = connect(kFlooder);
  EXPECT_EQ(e->next(), wire({"alertmsg", "The server is busy. Please try again in a moment."}));
  EXPECT_TRUE(e->waitClosed());
  EXPECT_TRUE(d->isConnected());
  EXPECT_EQ(server().lobby().guestCount(), 3);
}

TEST_F(LobbyTest, RequestsPastTheBudgetAreDroppedWithOneNoticeASecond) {
  auto guest = connect();
  QByteArray burst;
  // The budget passes 30 requests at once and regains 20 in a second. Of the first 40, 30 are
  // answered and 10 dropped; after `advance(1000)`, 20 of the next 40 are answered.
  for (int i = 0; i < 40; ++i) burst += wire({"delimaccounted", "nobody", "pw"});
  guest->send(burst);
  // An unknown name is checked like a known one, one at a time: the rest
  // of the burst that the budget lets through is answered busy.
  const QByteArray refused = wire({"plainmsg", "Wrong user name or password: no account was deleted.", "2"});
  const QByteArray busy = wire({"plainmsg", "The server is busy. Please try again in a moment.", "2"});
  const QByteArray tooFast = wire({"saymsg", "You are sending requests too fast; some were dropped.", "12"});
  int answers = 0;
  int notices = 0;
  // An empty message means that nothing came for 300 ms, which is taken as the end of the answers.
  // How many are refused and how many busy depends on timing, so only their sum is checked.
  for (QByteArray m = guest->next(300); !m.isEmpty(); m = guest->next(300)) {
    answers += m == refused || m == busy;
    notices += m == tooFast;
  }
  EXPECT_EQ(answers, 30);
  EXPECT_EQ(notices, 1);
  advance(1000);  // twenty more, and a notice may come again
  guest->send(burst);
  answers = notices = 0;
  for (QByteArray m = guest->next(300); !m.isEmpty(); m = guest->next(300)) {
    answers += m == refused || m == busy;
    notices += m == tooFast;
  }
  EXPECT_EQ(answers, 20);
  EXPECT_EQ(notices, 1);
}

TEST_F(LobbyTest, ARepeatedLogLineFromOneClientIsSummarised) {
  twoPlayers(0);
  QByteArray kicks;
  for (int i = 0; i < 20; ++i) kicks += wire({"KICKPLAYER", "alice"});
  bob->send(kicks);
  // Reading one answer for each kick makes sure that the server has handled all twenty before the
  // log is counted.
  for (int i = 0; i < 20; ++i) bob->next();
  EXPECT_EQ(logLines.filter(u"denied /kick to bob"_s).size(), 5);
  // Five lines are written as they come and the other 15 are only counted. The summary appears
  // when the 10-second window ends, so the clock has to pass it.
  advance(10'000);
  EXPECT_EQ(logLines.filter(u"denied from 127.0.0.1: and 15 more like this in the last 10 s"_s).size(), 1)
      << logLines.join(u'\n').toStdString();
}

TEST_F(LobbyTest, AFailingBanCheckRefusesTheLoginAndSaysWhy) {
  createAccount(u"alice"_s);
  {
    // A second connection to the server's database removes the table while the server runs. The
    // block closes it again before the login starts.
    lobbyd::Database other;
    ASSERT_TRUE(other.open(databaseTarget(), nullptr));
    ASSERT_TRUE(other.execute(u"DROP TABLE bans"_s));
  }
  auto client = connect();
  client->send(loginBytes("alice", "alice", "pw"));
  // The password is right, so only the failed check can have stopped the login: when a ban cannot
  // be ruled out, the player is kept out.
  EXPECT_EQ(client->next(), wire({"alertmsg", "The server cannot check this account now. Please try again later."}));
  EXPECT_EQ(server().lobby().onlineCount(), 0);
  EXPECT_EQ(logLines.filter(u"login of alice refused: the ban check failed"_s).size(), 1);
  // The two database engines word a missing table differently. The filter below also contains the
  // server's query text, so a change to that query must be made here as well.
  const QString missing = postgres() ? u"relation \"bans\" does not exist"_s : u"no such table: bans"_s;
  const QStringList errors = logLines.filter(u"database error in \"SELECT 1 FROM bans WHERE name_key = ?\": "_s);
  ASSERT_EQ(errors.size(), 1) << logLines.join(u'\n').toStdString();
  EXPECT_TRUE(errors[0].contains(missing)) << errors[0].toStdString();
}

// One pass more than libsodium's minimum makes a hash of minimum cost outdated, while the test
// stays quick.
class DearerHashing : public LobbyTest {
  void configure(lobbyd::ServerConfig& config) override { config.hashCost.opslimit = crypto_pwhash_OPSLIMIT_MIN + 1; }
};

TEST_F(DearerHashing, AHashBelowTheCurrentCostIsRemadeAtTheNextLogin) {
  QByteArray cheap(crypto_pwhash_STRBYTES, '\0');
  ASSERT_EQ(crypto_pwhash_str(cheap.data(), "pw", 2, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN), 0);
  // libsodium fills the rest of the buffer with zero bytes. They are cut off so that only the hash
  // string itself is stored.
  cheap.truncate(qsizetype(qstrlen(cheap.constData())));
  // The account is stored directly with the ready-made hash, since the point is to have one
  // cheaper than the server's current cost.
  ASSERT_EQ(server().accounts().create(u"alice"_s, cheap, {}, QDate(2026, 12, 1)), lobbyd::Accounts::Created::Yes);
  ASSERT_TRUE(cheap.contains(",t=1,"));
  logIn(u"alice"_s);
  // A hash can be remade only at a login, when the plain password is at hand. The new one may be
  // stored after the login is answered, hence the wait for t=1 to become t=2.
  ASSERT_TRUE(pumpUntil([this] { return server().accounts().passwordHash(u"alice"_s).contains(",t=2,"); }));
  EXPECT_EQ(logLines.filter(u"password hash of alice brought up to the current cost"_s).size(), 1);
}

// The process runs out of descriptors while connections arrive: accepting
// pauses instead of retrying at once, and picks up the waiting ones later.
TEST_F(LobbyTest, RunningOutOfDescriptorsPausesAcceptingUntilItResumes) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  const auto open = rlim_t(QDir(u"/proc/self/fd"_s).count());
  rlimit low = saved;
  // Only the soft limit is lowered, so the process may raise it again without privileges.
  // Descriptors already open stay open; only new ones fail.
  low.rlim_cur = open + 5;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<std::unique_ptr<TestClient>> clients;
  // Server and clients share this process, so each accepted connection uses two descriptors and a
  // few clients exhaust the limit. Ten tries bound the loop if the pause never comes.
  for (int i = 0; i < 10 && logLines.filter(u"accepting paused"_s).isEmpty(); ++i) {
    clients.push_back(connect());
    pumpUntil([] { return false; }, 50);
  }
  // The limit is restored before anything is asserted about the log, since a failed assertion
  // leaves the test at once and later tests would run with the low limit.
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  ASSERT_EQ(logLines.filter(u"accepting paused for 1000 ms"_s).size(), 1) << logLines.join(u'\n').toStdString();
  // Descriptors are free again, but the pause holds until its time is up.
  const int held = server().lobby().connectionCount();
  // The kernel completes this connection and keeps it in the listening socket's backlog, so the
  // client is connected although the server has not accepted it and its count stays the same.
  auto late = connect();
  pumpUntil([] { return false; }, 100);
  EXPECT_EQ(server().lobby().connectionCount(), held);
  advance(999);
  pumpUntil([] { return false; }, 50);
  EXPECT_EQ(server().lobby().connectionCount(), held);
  // The clock has stood still since the pause began, so this is exactly its 1000th millisecond.
  // The server must now accept the waiting connections by itself, without a new one arriving.
  advance(1);
  EXPECT_TRUE(pumpUntil([&] { return server().lobby().connectionCount() > held; }));
}

}  // namespace
