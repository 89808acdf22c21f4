/*
 * Checks what becomes of each kind of chat line at the lobby server: who receives it, in what
 * wording, and when the sender gets a refusal instead. The table test logs in alice and bob, lets
 * alice send one request and reads both sides. The later tests cover a client that has not logged
 * in and a sender who goes past the flood limit.
 */
#include "LobbyFixture.h"

namespace {

struct Relay {
  const char* name;
  // Her staff level: 0 is an ordinary player, and the rows that send a global or admin line with
  // success use 1 or 2.
  int aliceLevel;
  QByteArray sent;     // by alice
  QByteArray toAlice;  // empty: nothing
  QByteArray toBob;    // empty: nothing
};

void PrintTo(const Relay& row, std::ostream* os) { *os << row.name; }

const QByteArray kStaffOnly = wire({"saymsg", "Only staff members can send that.", "12"});

class ChatRelay : public LobbyTest, public testing::WithParamInterface<Relay> {};

TEST_P(ChatRelay, ReachesWhoItShould) {
  const Relay& r = GetParam();
  twoPlayers(r.aliceLevel);
  alice->send(r.sent);
  // An empty column is not read here; that nothing came is left to expectQuiet() at the end.
  if (!r.toAlice.isEmpty()) {
    EXPECT_EQ(alice->next(), r.toAlice);
  }
  if (!r.toBob.isEmpty()) {
    EXPECT_EQ(bob->next(), r.toBob);
  }
  expectQuiet();
}

// Each control character turns into one space: the CR and LF before [Global] leave two, and the
// \x7f ending the whisper leaves a trailing one. That whisper's literal is split after \x01
// because the c would otherwise be read as another hex digit. A leading quote mark makes a global
// line for staff, while a player's leading = is relayed as typed.
INSTANTIATE_TEST_SUITE_P(
    Table, ChatRelay,
    testing::Values(
        Relay{"Say", 0, wire({"saymsg", "hello"}), wire({"saymsg", "alice: hello", "15"}),
              wire({"saymsg", "alice: hello", "15"})},
        Relay{"SayBlank", 0, wire({"saymsg", "   "}), {}, {}},
        Relay{"Broadcast", 0, wire({"broadcastmsg", "hi all"}),
              wire({"broadcastmsg", "alice broadcasts: hi all", "11"}),
              wire({"broadcastmsg", "alice broadcasts: hi all", "11"})},
        Relay{"EmoteIsAChatLine", 0, wire({"emotemsg", "waves"}), wire({"saymsg", "* alice waves", "13"}),
              wire({"saymsg", "* alice waves", "13"})},
        Relay{"PrivateWithCopy", 0, wire({"playermsg", "bob", "psst"}),
              wire({"playermsg", "You whisper to bob: psst", "14"}), wire({"playermsg", "alice whispers: psst", "14"})},
        Relay{"PrivateToNobody",
              0,
              wire({"playermsg", "carol", "psst"}),
              wire({"saymsg", "carol is not online.", "12"}),
              {}},
        Relay{"GlobalByStaff", 1, wire({"globalmsg", "news"}), wire({"globalmsg", "[Global] alice: news", "10"}),
              wire({"globalmsg", "[Global] alice: news", "10"})},
        Relay{"GlobalByPlayer", 0, wire({"globalmsg", "news"}), kStaffOnly, {}},
        Relay{"AdminReachesStaffOnly",
              1,
              wire({"adminmsg", "psst"}),
              wire({"adminmsg", "[Admin] alice: psst", "12"}),
              {}},
        Relay{"AdminByPlayer", 0, wire({"adminmsg", "psst"}), kStaffOnly, {}},
        // A client that does not know its staff level sends these as chat.
        Relay{"QuotedSayByStaffIsGlobal", 2, wire({"saymsg", "\"news"}),
              wire({"globalmsg", "[Global] alice: news", "10"}), wire({"globalmsg", "[Global] alice: news", "10"})},
        Relay{"QuotedSayByPlayerIsSay", 0, wire({"saymsg", "=hi"}), wire({"saymsg", "alice: =hi", "15"}),
              wire({"saymsg", "alice: =hi", "15"})},
        // One message is one line: control characters reach no one.
        Relay{"LineBreaksInSayAreSpaces", 0, wire({"saymsg", "hi\r\n[Global] Admin: x"}),
              wire({"saymsg", "alice: hi  [Global] Admin: x", "15"}),
              wire({"saymsg", "alice: hi  [Global] Admin: x", "15"})},
        Relay{"ControlsInPrivateAreSpaces", 0, wire({"playermsg", "bob", "a\tb\x01" "c\x7f"}),
              wire({"playermsg", "You whisper to bob: a b c ", "14"}),
              wire({"playermsg", "alice whispers: a b c ", "14"})},
        Relay{"LineBreakInAGlobalLine", 1, wire({"globalmsg", "x\ny"}), wire({"globalmsg", "[Global] alice: x y", "10"}),
              wire({"globalmsg", "[Global] alice: x y", "10"})}),
    ParamName<Relay>);

TEST_F(LobbyTest, ChatBeforeLoginGoesNowhere) {
  twoPlayers(0);
  auto stranger = connect();
  // The requests are a chat line, a query and a kick, and none may reach the players or earn the
  // stranger a reply, not even a refusal.
  stranger->send(wire({"saymsg", "spam"}) + wire({"WHOSONLINE"}) + wire({"KICKPLAYER", "bob"}));
  expectQuiet();
  EXPECT_TRUE(stranger->next(300).isEmpty());
}

class FloodTest : public LobbyTest {
  // The first number is how many lines get through: of the burst's six, 0, 1 and 2 are relayed and
  // 3, 4 and 5 are dropped.
  void configure(lobbyd::ServerConfig& config) override { config.chatFlood = {3, 3600 * 1000}; }
};

TEST_F(FloodTest, APlayerPastTheLimitIsThrottledAndToldOnce) {
  twoPlayers(0);
  QByteArray burst;
  for (int i = 0; i < 6; ++i) burst += wire({"saymsg", QByteArray::number(i)});
  alice->send(burst);
  for (const char* n : {"0", "1", "2"}) {
    const QByteArray line = wire({"saymsg", QByteArray(QByteArray("alice: ") + n), "15"});
    EXPECT_EQ(alice->next(), line);
    EXPECT_EQ(bob->next(), line);
  }
  // Three lines were dropped but one notice comes, and to alice alone; the empty reads after it
  // would catch a second one or a late relay.
  EXPECT_EQ(alice->next(), wire({"saymsg", "You are sending messages too fast; some were dropped.", "12"}));
  EXPECT_TRUE(bob->next(300).isEmpty());
  EXPECT_TRUE(alice->next(300).isEmpty());
}

}  // namespace
