/*
 * Checks the lobby's answers to information requests, such as player lists, profiles, buddies and
 * statistics, by exact bytes. A table row holds what bob sends and the replies he should read in
 * order; one shared test body sets up the same three accounts for the rows and then proves that
 * nothing else was sent. A separate test covers an online player, whose answer contains a time and
 * is therefore matched in parts.
 */
#include "LobbyFixture.h"

using namespace Qt::StringLiterals;

namespace {

struct Request {
  const char* name;
  QByteArray sent;  // by bob
  // In the order they arrive. One request may give several, and one send may hold several
  // requests.
  QList<QByteArray> replies;
};

void PrintTo(const Request& row, std::ostream* os) { *os << row.name; }

class InfoRequest : public LobbyTest, public testing::WithParamInterface<Request> {};

TEST_P(InfoRequest, IsAnsweredToTheAskerOnly) {
  twoPlayers(1);
  // Carol goes straight into the store and never logs in, so her hash is never checked and need
  // not be a real one. She gives the profile and offline rows a third, absent player.
  ASSERT_TRUE(
      server().accounts().create(u"carol"_s, "$argon2id$x",
                                 {u"Carol C"_s, u"Paris"_s, u"c.example"_s, u"c@example"_s, u"7"_s, u"Hi there"_s},
                                 QDate(2026, 1, 2)) == lobbyd::Accounts::Created::Yes);
  // The away state is what puts "(away)" after alice's name in the lists. Both players must read
  // the notice here, or it would be taken for the first reply below.
  alice->send(wire({"checkcommands", "/away lunch"}));
  ASSERT_EQ(bob->next(), wire({"playeraway", "alice ", "lunch"}));
  ASSERT_EQ(alice->next(), wire({"playeraway", "alice ", "lunch"}));

  bob->send(GetParam().sent);
  for (const QByteArray& reply : GetParam().replies) EXPECT_EQ(bob->next(), reply);
  // Catches a surplus reply to bob as well as a copy of the answer sent to alice.
  expectQuiet();
}

// The rows rely on the setup above: alice has index 1 and is away, bob has index 2, and carol is
// the third account. In the buddy row three requests go out in one send and four messages come
// back, because a successful add gives a confirmation and then the new list, while the repeat and
// the self-add give one line each.
INSTANTIATE_TEST_SUITE_P(
    Table, InfoRequest,
    testing::Values(
        Request{"WhosOnline", wire({"WHOSONLINE"}), {wire({"saymsg", "Players online (2): alice (away), bob", "7"})}},
        Request{"WhoTyped",
                wire({"checkcommands", "  /whois"}),
                {wire({"saymsg", "Players online (2): alice (away), bob", "7"})}},
        Request{"OnlineList", wire({"ONLINELIST"}), {wire({"onlinelist", "2", "alice", "1", "bob", "2"})}},
        // Name, points, location, real name, website, e-mail, avatar, date,
        // message, guild, guild rank.
        Request{"Profile",
                wire({"PLAYERSTATSPACKET", "CAROL"}),
                {wire({"playerstatspacket", "carol", "0", "Paris", "Carol C", "c.example", "c@example", "7",
                       "2026-01-02", "Hi there", "", "0"})}},
        Request{"ProfileOfNobody", wire({"PLAYERSTATSPACKET", ""}), {wire({"saymsg", "Pick a player first.", "12"})}},
        // Field 1 is the number of the last field: four games end at field 5.
        Request{"GamesList", wire({"GAMESLIST"}), {wire({"gameslist", "5", "Chess", "Checkers", "Backgammon", "Go"})}},
        Request{"Buddy",
                wire({"FRIENDSRCOOL", "alice"}) + wire({"FRIENDSRCOOL", "Alice"}) + wire({"FRIENDSRCOOL", "bob"}),
                {wire({"saymsg", "alice is now on your buddy list.", "7"}), wire({"buddylist", "1", "alice", "1"}),
                 wire({"saymsg", "alice is already on your buddy list.", "7"}),
                 wire({"saymsg", "You cannot add yourself to your buddy list.", "12"})}},
        Request{
            "BuddyUnknown", wire({"FRIENDSRCOOL", "zed"}), {wire({"saymsg", "There is no player named zed.", "12"})}},
        Request{"Stats",
                wire({"getstats"}),
                {wire({"saymsg", "Your stats: 0 points, rank Player, registered 2026-12-01.", "7"}),
                 wire({"saymsg", "Vintrel Lobby: 2 players online, 3 accounts, 3 rooms, 4 games.", "7"})}},
        Request{"InfoOffline",
                wire({"playerinforequest", " carol"}),
                {wire({"saymsg", "carol: offline; rank Player; no guild; 0 points; registered 2026-01-02.", "7"})}},
        Request{"InfoTyped",
                wire({"checkcommands", "/info carol"}),
                {wire({"saymsg", "carol: offline; rank Player; no guild; 0 points; registered 2026-01-02.", "7"})}}),
    ParamName<Request>);

TEST_F(LobbyTest, InfoOnAnOnlinePlayerTellsTheirState) {
  twoPlayers(1);
  alice->send(wire({"checkcommands", "/away tea"}));
  // Takes the away notice off the stream, so that the next message is the reply to the request.
  bob->nextWith("playeraway");
  bob->send(wire({"playerinforequest", " alice"}));
  const QByteArray reply = bob->next();
  // The _ba literal keeps its full length, so the zero byte after the keyword is part of the
  // comparison. A plain C string would end there and match the keyword alone.
  EXPECT_TRUE(reply.startsWith("saymsg\0alice: online since "_ba)) << reply.toStdString();
  // The login time between the two checked parts is left open.
  EXPECT_TRUE(reply.contains(" UTC, away (tea); rank Moniter; no guild;")) << reply.toStdString();
}

}  // namespace
