/*
 * Plays scripted room conversations between alice, bob and carol against the lobby and checks what
 * each of them hears. TakeRooms comes first: it turns the rooms feature on for all and brings
 * their message queues to a common point. RunCase then takes one row of the table, sends its steps
 * in turn and compares the answers player by player. After each step a line said by alice must be
 * everyone's next message, so a message the row does not list fails the case. Online lists are the
 * exception and are skipped throughout.
 */
#include "RoomCases.h"

namespace room_cases {
namespace {

// The form of the refusals in the table. They go to the asker alone: a copy to anyone else would
// turn up in place of the sync line.
QByteArray notice(QByteArrayView text) { return wire({"saymsg", text, "12"}); }

// The number counts the members named after it: 1 for alice alone, 2 when alice and bob follow.
const QByteArray kAliceInChess = wire({"roomjoined", "chess", "1", "alice"});

// Alice and bob in main, in that order.
std::vector<Step> bothInMain(std::vector<Step> then) {
  // Alice joins first, so she is a member when bob comes and hears of it, while bob gets the list
  // with both. With nothing in `then`, the two joins are the whole case.
  std::vector<Step> steps{{"alice", kJoin, {{"alice", kAliceIn}}},
                          {"bob", kJoin, {{"alice", kBobCame}, {"bob", kBothIn}}}};
  steps.insert(steps.end(), then.begin(), then.end());
  return steps;
}

// Alice makes her own room chess: everyone sees it listed, she is in it.
std::vector<Step> aliceMakesChess(std::vector<Step> then) {
  // Alice has two messages to read here, the listing before her own join, and they are compared in
  // that order.
  std::vector<Step> steps{
      {"alice",
       kChess,
       {{"alice", kChessListed}, {"bob", kChessListed}, {"carol", kChessListed}, {"alice", kAliceInChess}}}};
  steps.insert(steps.end(), then.begin(), then.end());
  return steps;
}

}  // namespace

// A row has to list every message a step causes for the players still connected, online lists
// aside. The rows lean on the lobby's limits: main is full with two members, so carol is refused
// as the third, and a player may be in two rooms. Carol is staff: she closes main, and the room
// she makes stays open when empty, while alice's chess closes with its last member. In the last
// row bob's leaving frees the place in main that carol then takes.
const std::vector<Case>& Cases() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<Case> cases{
      Case{"Join", {{"alice", kJoin, {{"alice", kAliceIn}}}}},
      Case{"JoinInAnyCase", {{"alice", wire({"JOINROOM", " MAIN"}), {{"alice", kAliceIn}}}}},
      Case{"TheOthersHearOfAJoin", bothInMain({})},
      Case{"RejoinAnswersWithTheMembersAndTellsNobody", bothInMain({{"alice", kJoin, {{"alice", kBothIn}}}})},
      Case{"Leave", bothInMain({{"alice",
                                 wire({"LEAVEROOM", "main"}),
                                 {{"alice", wire({"roomleft", "main", ""})},
                                  {"bob", wire({"roomplayerleft", "main", "alice"})}}}})},
      Case{"LeaveWhenNotAMember",
           {{"alice", wire({"LEAVEROOM", "main"}), {{"alice", notice("You are not in the room main.")}}}}},
      Case{"SayWhenNotAMember",
           {{"alice", wire({"ROOMSAY", "main", "hi"}), {{"alice", notice("You are not in the room main.")}}}}},
      Case{"Unknown",
           {{"alice", wire({"JOINROOM", "nowhere"}), {{"alice", notice("There is no room named nowhere.")}}}}},
      Case{"Full", bothInMain({{"carol", kJoin, {{"carol", notice("The room main is full.")}}}})},
      Case{"TooManyRoomsForOnePlayer",
           {{"alice", kJoin, {{"alice", kAliceIn}}},
            {"alice", wire({"JOINROOM", "newcomers"}), {{"alice", wire({"roomjoined", "newcomers", "1", "alice"})}}},
            {"alice",
             wire({"JOINROOM", "tournaments"}),
             {{"alice", notice("You are in 2 rooms already; leave one first.")}}}}},
      Case{"TalkReachesTheMembersOnly",
           bothInMain({{"alice",
                        wire({"ROOMSAY", "main", "hello\r\nbob: fake"}),
                        {{"alice", wire({"roommsg", "main", "alice: hello  bob: fake", "15"})},
                         {"bob", wire({"roommsg", "main", "alice: hello  bob: fake", "15"})}}}})},
      Case{"Made", aliceMakesChess({})},
      Case{"MadeAgain",
           {{"bob", wire({"MAKEROOM", "Main", "x"}), {{"bob", notice("A room named Main already exists.")}}}}},
      Case{"MadeWithABadName",
           {{"bob",
             wire({"MAKEROOM", "two words", "x"}),
             {{"bob", notice("A room's name has letters, digits, - and _ only, at most 24 of them.")}}}}},
      Case{"OneOwnRoomAtATime",
           aliceMakesChess({{"alice",
                             wire({"MAKEROOM", "go", "Go"}),
                             {{"alice", notice("You have a room of your own already: chess.")}}}})},
      Case{"TemporaryRoomClosesWhenEmpty",
           aliceMakesChess(
               {{"bob",
                 wire({"JOINROOM", "chess"}),
                 {{"alice", wire({"roomplayerjoined", "chess", "bob"})},
                  {"bob", wire({"roomjoined", "chess", "2", "alice", "bob"})}}},
                {"alice",
                 wire({"LEAVEROOM", "chess"}),
                 {{"alice", wire({"roomleft", "chess", ""})}, {"bob", wire({"roomplayerleft", "chess", "alice"})}}},
                {"bob",
                 wire({"LEAVEROOM", "chess"}),
                 {{"bob", wire({"roomleft", "chess", ""})},
                  {"alice", wire({"roomclosed", "chess"})},
                  {"bob", wire({"roomclosed", "chess"})},
                  {"carol", wire({"roomclosed", "chess"})}}},
                {"bob", wire({"JOINROOM", "chess"}), {{"bob", notice("There is no room named chess.")}}}})},
      Case{"StaffCloseAnyRoom", bothInMain({{"carol",
                                             wire({"CLOSEROOM", "MAIN"}),
                                             {{"alice", wire({"roomleft", "main", "closed"})},
                                              {"alice", wire({"roomclosed", "main"})},
                                              {"bob", wire({"roomleft", "main", "closed"})},
                                              {"bob", wire({"roomclosed", "main"})},
                                              {"carol", wire({"roomclosed", "main"})}}},
                                            {"bob", kJoin, {{"bob", notice("There is no room named main.")}}}})},
      Case{
          "APlayerClosesOnlyTheirOwn",
          aliceMakesChess(
              {{"bob", wire({"CLOSEROOM", "chess"}), {{"bob", notice("Only staff members can close the room chess.")}}},
               {"alice",
                wire({"CLOSEROOM", "chess"}),
                {{"alice", wire({"roomleft", "chess", "closed"})},
                 {"alice", wire({"roomclosed", "chess"})},
                 {"bob", wire({"roomclosed", "chess"})},
                 {"carol", wire({"roomclosed", "chess"})}}}})},
      Case{"StaffRoomsLast",
           {{"carol",
             wire({"MAKEROOM", "staff", "Staff room"}),
             {{"alice", wire({"roomdata", "staff", "", "Staff room", "Chat", "0", "3", "2", ""})},
              {"bob", wire({"roomdata", "staff", "", "Staff room", "Chat", "0", "3", "2", ""})},
              {"carol", wire({"roomdata", "staff", "", "Staff room", "Chat", "0", "3", "2", ""})},
              {"carol", wire({"roomjoined", "staff", "1", "carol"})}}},
            {"carol", wire({"LEAVEROOM", "staff"}), {{"carol", wire({"roomleft", "staff", ""})}}},
            {"alice", wire({"JOINROOM", "staff"}), {{"alice", wire({"roomjoined", "staff", "1", "alice"})}}}}},
      Case{"LeavingTheLobbyLeavesEveryRoom",
           bothInMain(
               {{"bob", wire({"JOINROOM", "newcomers"}), {{"bob", wire({"roomjoined", "newcomers", "1", "bob"})}}},
                {"carol",
                 wire({"JOINROOM", "newcomers"}),
                 {{"bob", wire({"roomplayerjoined", "newcomers", "carol"})},
                  {"carol", wire({"roomjoined", "newcomers", "2", "bob", "carol"})}}},
                {"bob",
                 {},
                 {{"alice", wire({"roomplayerleft", "main", "bob"})},
                  {"carol", wire({"roomplayerleft", "newcomers", "bob"})}}},
                {"carol",
                 kJoin,
                 {{"alice", wire({"roomplayerjoined", "main", "carol"})},
                  {"carol", wire({"roomjoined", "main", "2", "alice", "carol"})}}}})}};
  return cases;
}

QByteArray NextBesidesLists(TestClient& client) {
  QByteArray message;
  // Lists may come between the messages a step expects, and are dropped unchecked. An empty
  // message ends the loop too and is returned, so the caller's comparison fails instead of waiting
  // on.
  while ((message = client.next()).startsWith("onlinelist\0")) {
  }
  return message;
}

namespace {

// Alice says "sync": everyone's next message is that line, so nothing else
// came before it, and every server has dealt with what came before (the bus
// keeps each server's messages in order).
void expectInStep(Players& players) {
  // Alice has to be connected still, so no row may make her leave the lobby.
  players["alice"]->send(wire({"saymsg", "sync"}));
  for (auto& [name, client] : players)
    EXPECT_EQ(NextBesidesLists(*client), wire({"saymsg", "alice: sync", "15"})) << name;
}

}  // namespace

// Rows change `players`: someone who leaves the lobby is taken out of the map, so it needs a fresh
// set of players for each case.
void RunCase(Players& players, const Case& row) {
  for (const Step& step : row.steps) {
    SCOPED_TRACE(step.who + (" sends " + step.send.toStdString()));
    // An empty send stands for leaving the lobby. The player is erased as well, or the sync would
    // wait for a line on a closed connection.
    if (step.send.isEmpty()) {
      players[step.who]->close();
      players.erase(step.who);
    } else {
      players[step.who]->send(step.send);
    }
    // The order counts only among messages to the same player; between players the row may list
    // them either way.
    for (const auto& [who, message] : step.expect) EXPECT_EQ(NextBesidesLists(*players[who]), message) << who;
    expectInStep(players);
  }
  // A second sync catches a message that arrived behind the first one, after the last step.
  expectInStep(players);
}

void TakeRooms(Players& players) {
  // Carol speaks after her own request, and nextWith passes over whatever the others received
  // before her line, so all queues start the case level. A failed ASSERT returns from this
  // function only; the caller has to check for it before going on.
  for (auto& [name, client] : players) client->send(wire({"FEATURES", "rooms"}));
  players["carol"]->send(wire({"saymsg", "ready"}));
  for (auto& [name, client] : players)
    ASSERT_EQ(client->nextWith("saymsg"), wire({"saymsg", "carol: ready", "15"})) << name;
}

}  // namespace room_cases
