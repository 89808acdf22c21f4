/*
 * Checks logging in to the lobby from the first byte to the log line: the exact welcome, the
 * refusals, the index a player gets, and what happens while a password is still being checked.
 * Clients send a bare name followed directly by the login message, and the server has to accept or
 * refuse the pair. Checking a password does not finish within the call that receives it, so the
 * tests wait for messages or server counts before they go on. The tables and fixtures build on
 * LobbyTest and its accounts.
 */
#include "LobbyFixture.h"
#include "core/BuildSettings.h"

using namespace Qt::StringLiterals;

namespace {

TEST_F(LobbyTest, GoodLoginGetsTheWelcomeInOrder) {
  createAccount(u"Alice"_s, u"pw"_s, 2);
  auto client = connect();
  // The bare name runs straight into the keyword; the name matches any case.
  client->send(loginBytes("alice", "alice", "pw"));
  // The loginok message is built by hand with its length, because a plain C string would end at
  // the first zero byte. The lengths are 8 + 2 + 6 + 2 + 1 + 2 = 21. The pieces are separate
  // literals because "\0" followed directly by "1" would be read as the single octal character
  // \01.
  const QList<QByteArray> expected = {
      wire({"maxinfo", "Vintrel Lobby", "1000", "50", "0"}),
      // The index, then the name as stored, the staff level, guild and rank,
      // then the features offered.
      QByteArray("loginok\0"
                 "1\0"
                 "Alice\0"
                 "2\0"
                 "\0"
                 "0\0",
                 21) +
          kOffered + QByteArray("\0\xED", 2),
      wire({"news", "Welcome to the Vintrel lobby. Be kind, have fun."}),
      wire({"roomdata", "main", "Talk about anything", "Main Lobby", "Chat", "0", "0", "100", ""}),
      wire({"roomdata", "newcomers", "Questions welcome", "Newcomers", "Chat", "0", "1", "50", ""}),
      wire({"roomdata", "tournaments", "Find an opponent", "Tournaments", "Strategy", "0", "2", "16", ""}),
      wire({"plainmsg", "Welcome to Vintrel Lobby, Alice!", "0"}),
      wire({"buddylist", "0"}),
      wire({"onlinelist", "1", "Alice", "1"}),
  };
  // Read with next, not nextWith, so a message out of order or an extra one in between fails the
  // test.
  for (const QByteArray& message : expected) EXPECT_EQ(client->next(), message);
  EXPECT_TRUE(logLines.filter(u"login Alice (#1) from 127.0.0.1"_s).size() == 1) << logLines.join(u'\n').toStdString();
}

TEST_F(LobbyTest, EveryoneGetsTheNewListOnArrivalAndDeparture) {
  twoPlayers(0);
  alice->close();
  // Bob keeps index 2 although he is now alone: indices do not move up when someone leaves.
  EXPECT_EQ(bob->next(), wire({"onlinelist", "1", "bob", "2"}));
  // The freed index goes to the next arrival.
  auto carol = (createAccount(u"carol"_s), logIn(u"carol"_s));
  EXPECT_EQ(bob->next(), wire({"onlinelist", "2", "carol", "1", "bob", "2"}));
  EXPECT_EQ(logLines.filter(u"logout alice (closed by peer)"_s).size(), 1);
}

TEST_F(LobbyTest, ArrivalsFillTheLowestFreeIndicesAndTheListStaysInIndexOrder) {
  std::vector<std::unique_ptr<TestClient>> in;
  for (const QString& name : {u"p1"_s, u"p2"_s, u"p3"_s, u"p4"_s, u"p5"_s})
    in.push_back((createAccount(name), logIn(name)));
  // The player at index 4 leaves before the one at index 2. The first newcomer still gets 2, so
  // the lowest free index counts and not the one freed first.
  in[3]->close();
  in[1]->close();
  const QByteArray withoutTwoAndFour = wire({"onlinelist", "3", "p1", "1", "p3", "3", "p5", "5"});
  QByteArray list;
  // P1 gets lists for the four later arrivals and the two departures, so the wanted one comes
  // within eight reads. The bound keeps a wrong list from making the test run on.
  for (int i = 0; i < 8 && list != withoutTwoAndFour; ++i) list = in[0]->nextWith("onlinelist");
  ASSERT_EQ(list, withoutTwoAndFour);
  for (const QString& name : {u"q1"_s, u"q2"_s, u"q3"_s}) in.push_back((createAccount(name), logIn(name)));
  // The gaps 2 and 4 are filled before the list grows to 6, and the newcomers stand between the
  // older players, not at the end.
  const QByteArray refilled =
      wire({"onlinelist", "6", "p1", "1", "q1", "2", "p3", "3", "q2", "4", "p5", "5", "q3", "6"});
  for (int i = 0; i < 8 && list != refilled; ++i) list = in[0]->nextWith("onlinelist");
  EXPECT_EQ(list, refilled);
}

struct Refusal {
  const char* name;
  QByteArray bare;
  QByteArray login;  // the logination message
  const char* alert;
};

void PrintTo(const Refusal& row, std::ostream* os) { *os << row.name; }

// A correct login for alice with one field replaced, counted from the keyword at 0. Replacing
// field 0 with the keyword itself changes nothing, which serves the rows where only the bare name
// or the session is at fault.
QByteArray loginWith(int field, QByteArrayView value) {
  QList<QByteArrayView> f = {"logination",
                             "alice",
                             "pw",
                             "1",
                             "0",
                             "0",
                             BuildSettings::kClientId1,
                             BuildSettings::kClientId2,
                             BuildSettings::kClientId3,
                             BuildSettings::kClientId4};
  f[field] = value;
  return wire(f);
}

const char kWrongClient[] = "This server needs the Vintrel client, version 1.0.0. Please use that client to log in.";

class LoginRefusal : public LobbyTest, public testing::WithParamInterface<Refusal> {};

TEST_P(LoginRefusal, GetsAClearAlertAndMayTryAgain) {
  createAccount(u"alice"_s);
  createAccount(u"banned"_s);
  // Banned directly in the store, so the login itself has to find the ban.
  server().lobbyData().ban(u"banned"_s, u"root"_s, QDateTime::currentDateTimeUtc());
  // Alice is online in every row, though only the second-login row depends on it.
  auto first = logIn(u"alice"_s);  // for the second-login case

  auto client = connect();
  client->send(GetParam().bare + GetParam().login);
  EXPECT_EQ(client->next(), wire({"alertmsg", GetParam().alert}));
  EXPECT_TRUE(client->isConnected());
  // No password ever reaches the log.
  for (const QString& line : logLines) EXPECT_FALSE(line.contains(u"secret"_s)) << line.toStdString();

  // The connection stays usable: a good login on it goes through.
  first->close();
  // The server has to notice that the first session is gone, or the good login would be refused as
  // a second one.
  ASSERT_TRUE(pumpUntil([this] { return server().lobby().onlineCount() == 0; }));
  client->send(loginBytes("alice", "alice", "pw"));
  // Index 1 is free again, and the refused attempt has used up none.
  EXPECT_EQ(client->nextWith("loginok"), wire({"loginok", "1", "alice", "0", "", "0", kOffered}));
}

// The last five rows share one alert: a bare name that differs or is missing, another version or
// identification, and too few fields are all treated as the wrong client.
INSTANTIATE_TEST_SUITE_P(
    Table, LoginRefusal,
    testing::Values(Refusal{"WrongPassword", "alice", loginWith(2, "secret"), "Wrong user name or password."},
                    Refusal{"UnknownName", "nobody", loginWith(1, "nobody"), "Wrong user name or password."},
                    Refusal{"EmptyPassword", "alice", loginWith(2, ""), "Please enter your user name and password."},
                    Refusal{"Banned", "banned", loginWith(1, "banned"), "This account is banned from Vintrel Lobby."},
                    Refusal{"SecondLogin", "alice", loginWith(0, "logination"), "This account is already logged in."},
                    Refusal{"BareNameDiffers", "mallory", loginWith(0, "logination"), kWrongClient},
                    Refusal{"NoBareName", "", loginWith(0, "logination"), kWrongClient},
                    Refusal{"OtherVersion", "alice", loginWith(4, "1"), kWrongClient},
                    Refusal{"OtherIdentification", "alice", loginWith(9, "123"), kWrongClient},
                    Refusal{"MissingFields", "alice", wire({"logination", "alice", "pw"}), kWrongClient}),
    ParamName<Refusal>);

// The usual fixture hashes at the lowest cost, which could finish before the chat line arrives.
// This cost makes a check last long enough to watch.
class RealHashing : public LobbyTest {
  void configure(lobbyd::ServerConfig& config) override { config.hashCost = lobbyd::HashCost::interactive(); }
};

TEST_F(RealHashing, ChatFlowsWhileAPasswordIsVerified) {
  twoPlayers(0);
  createAccount(u"carol"_s);
  auto carol = connect();
  carol->send(loginBytes("carol", "carol", "pw"));
  // Sent after carol's login but expected first: the check must not hold up the thread that passes
  // on chat.
  alice->send(wire({"saymsg", "still here"}));
  EXPECT_EQ(bob->next(), wire({"saymsg", "alice: still here", "15"}));
  EXPECT_EQ(server().lobby().onlineCount(), 2);  // carol's password is still being checked
  // Her login still completes afterwards, with the next free index.
  EXPECT_EQ(carol->nextWith("loginok"), wire({"loginok", "3", "carol", "0", "", "0", kOffered}));
}

TEST_F(LobbyTest, ATypedNameCannotForgeALogLine) {
  auto client = connect();
  // The name contains a line break followed by what looks like another log entry.
  client->send(loginBytes("x\nlogin root", "x\nlogin root", "pw"));
  EXPECT_EQ(client->next(), wire({"alertmsg", "Wrong user name or password."}));
  // One line and no more: the break has become a question mark, so the whole name stays inside the
  // refusal.
  ASSERT_EQ(logLines.filter(u"refused"_s).size(), 1);
  EXPECT_TRUE(logLines.filter(u"refused"_s)[0].contains(u"for x?login root from"_s))
      << logLines.join(u'|').toStdString();
}

TEST_F(LobbyTest, AClientThatLeavesDuringVerificationIsForgotten) {
  createAccount(u"alice"_s);
  {
    auto client = connect();
    client->send(loginBytes("alice", "alice", "pw"));
    // Drops the connection right after the login is sent, so the result of the check comes back
    // for a client that is gone.
    client->close();
  }
  // Both counts are needed: the check must have ended and the connection must be removed before
  // the online count can show whether a late result logged anyone in.
  ASSERT_TRUE(
      pumpUntil([this] { return server().hasher().pending() == 0 && server().lobby().connectionCount() == 0; }));
  EXPECT_EQ(server().lobby().onlineCount(), 0);
  // The account is free to log in.
  logIn(u"alice"_s);
  EXPECT_EQ(server().lobby().onlineCount(), 1);
}

}  // namespace
