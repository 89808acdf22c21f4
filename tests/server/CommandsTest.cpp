/*
 * Sends slash commands as checkcommands messages and compares the exact bytes that come back, both
 * to the sender and to the second player. Replies are read in the order the server sent them, so
 * each expected message has to be taken before the next step is judged. The logout test also
 * carries a small dialogue, in which the number in the server's prompt has to come back in the
 * answer.
 */
#include "LobbyFixture.h"

namespace {

TEST_F(LobbyTest, AwayGoesToEveryoneAndBackToo) {
  twoPlayers(0);
  alice->send(wire({"checkcommands", "/away  gone fishing "}));
  for (TestClient* c : {alice.get(), bob.get()}) EXPECT_EQ(c->next(), wire({"playeraway", "alice ", "gone fishing"}));
  alice->send(wire({"checkcommands", "/BACK"}));
  for (TestClient* c : {alice.get(), bob.get()}) EXPECT_EQ(c->next(), wire({"saymsg", "alice is back.", "7"}));
  alice->send(wire({"checkcommands", "/back"}));
  EXPECT_EQ(alice->next(), wire({"saymsg", "You are not away.", "7"}));
  expectQuiet();
}

TEST_F(LobbyTest, LogoutAsksAndActsOnTheAnswer) {
  twoPlayers(0);
  alice->send(wire({"checkcommands", "/logout"}));
  EXPECT_EQ(alice->next(), wire({"prompt", "Do you really want to log out?", "1"}));
  // Here 7 declines and 6 confirms. The last field repeats the prompt's number, 1, which ties the
  // answer to its question.
  alice->send(wire({"prompt", "7", "1"}));
  EXPECT_EQ(alice->next(), wire({"saymsg", "You stay logged in.", "7"}));
  // An answer to a question never asked, or asked and answered, does nothing.
  alice->send(wire({"prompt", "6", "1"}) + wire({"prompt", "6", "9"}));
  expectQuiet();

  alice->send(wire({"checkcommands", "/logout"}));
  // The next question gets a new number, so a late answer to question 1 cannot confirm this one.
  EXPECT_EQ(alice->next(), wire({"prompt", "Do you really want to log out?", "2"}));
  alice->send(wire({"prompt", "6", "2"}));
  EXPECT_EQ(alice->next(), wire({"alertmsg", "You have logged out. See you soon!"}));
  EXPECT_TRUE(alice->waitClosed());
  EXPECT_EQ(bob->next(), wire({"onlinelist", "1", "bob", "2"}));
}

TEST_F(LobbyTest, HelpListsWhatTheLevelAllowsAndUnknownCommandsSaySo) {
  twoPlayers(2);
  alice->send(wire({"checkcommands", "/help"}) + wire({"checkcommands", "/dance now"}));
  EXPECT_EQ(alice->next(),
            wire({"saymsg",
                  "Commands: /away reason, /back, /logout, /who, /info name, /stats, /unbuddy name, /help, "
                  "/kick name, /ban name, /banlist, /motd text",
                  "7"}));
  EXPECT_EQ(alice->next(), wire({"saymsg", "Unknown command /dance. Type /help for the list.", "12"}));
  expectQuiet();
}

}  // namespace
