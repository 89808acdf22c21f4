/*
 * Sends the server's list messages and compares the games, players, rooms and friends that the
 * views then hold. Games and rooms are added to what is already there, so their cases build on
 * each other and must stay in order. Players and friends are replaced by each message, so those
 * cases stand alone. The tables also pin down how counts and positions are read when they are
 * missing, malformed or larger than the data.
 */
#include "support/RecordedLobby.h"

using namespace Qt::StringLiterals;

namespace {

using ListMessages = RecordedLobbyTest;

// The count is one more than the number of names taken: "4" takes three and "1" takes none. It is
// also limited by the names really sent, so 1000000 with two names adds two. A count that is no
// number, such as "4x", sets no limit.
TEST_F(ListMessages, GamesListAddsTheNamesUpToItsCountAfterTheEarlierOnes) {
  const struct {
    const char* what;
    QByteArray message;
    QStringList added;
  } cases[] = {
      {"count 4, three names",
       Message({"gameslist", "4", "Chess", "Go", "Hearts"}),
       {u"Chess"_s, u"Go"_s, u"Hearts"_s}},
      {"count 1 adds none", Message({"gameslist", "1", "Chess"}), {}},
      {"count below 1", Message({"gameslist", "-5", "Chess"}), {}},
      {"count 2 of three names", Message({"gameslist", "2", "Chess", "Go"}), {u"Chess"_s}},
      {"count 2.5 rounds to 2", Message({"gameslist", "2.5", "Chess", "Go"}), {u"Chess"_s}},
      {"names kept as sent", Message({"gameslist", " 3 ", " Go ", ""}), {u" Go "_s, QString()}},
      {"a count past the names", Message({"gameslist", "1000000", "Chess", "Go"}), {u"Chess"_s, u"Go"_s}},
      {"a count that is no number: every name", Message({"gameslist", "4x", "Chess", "Go"}), {u"Chess"_s, u"Go"_s}},
      {"no count", Message({"gameslist"}), {}},
  };
  QStringList expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Hidden before each message, so the later check proves that this message showed the window,
    // even when it added no name.
    views().Hide(lobby::Window::GamesList);
    receive(c.message);
    expected += c.added;
    EXPECT_TRUE(shown(lobby::Window::GamesList));
    EXPECT_EQ(views().games, expected);
  }
}

// Names stand in fields 2, 4 and so on, and are trimmed; the fields between them are skipped. Here
// the count is the number of names itself, and its leading number is used: " 1 x" takes one, while
// "many" takes none.
TEST_F(ListMessages, OnlineListRefillsThePlayersFromTheEvenFields) {
  const struct {
    const char* what;
    QByteArray message;
    QStringList players;
  } cases[] = {
      {"count 2", Message({"onlinelist", "2", " a ", "x", "b  ", "y"}), {u"a"_s, u"b"_s}},
      {"count 0 empties the list", Message({"onlinelist", "0", "a", "x"}), {}},
      {"count 1 of two", Message({"onlinelist", "1", "a", "x", "b"}), {u"a"_s}},
      {"a count past the names", Message({"onlinelist", "1000000", "a", "x", "b"}), {u"a"_s, u"b"_s}},
      {"beyond 32 bits", Message({"onlinelist", "99999999999", "a", "x", "b"}), {u"a"_s, u"b"_s}},
      {"a count that is no number", Message({"onlinelist", "many", "a"}), {}},
      {"leading number", Message({"onlinelist", " 1 x", "a", "x", "b"}), {u"a"_s}},
      {"no fields", Message({"onlinelist"}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A stale entry that must be gone afterwards, which shows that even an empty or malformed list
    // clears the old one.
    views().players << u"left over"_s;
    receive(c.message);
    EXPECT_EQ(views().players, c.players);
  }
}

// Field 3 is the title and field 6 the zero-based position. A position that is negative, not a
// number, past the end or too large for 16 bits puts the room last, so no room is lost.
TEST_F(ListMessages, RoomDataInsertsItsFortyCharacterTitleAtItsPosition) {
  const QByteArray longTitle = "A room with a rather long title that goes on and on";
  // Each row gives the whole list after its own message and all earlier ones. "Second" at position
  // 1, for instance, lands between "Top" and "First" from the rows above it.
  const struct {
    const char* what;
    QByteArray message;
    QStringList rooms;
  } cases[] = {
      {"first room", Message({"roomdata", "1", "r", "First", "d", "3", "0", "9", "x"}), {u"First"_s}},
      {"a long title is cut at 40",
       Message({"roomdata", "", "", longTitle, "", "", "1", "", ""}),
       {u"First"_s, QString::fromLatin1(longTitle.left(40))}},
      {"position 0 is the top",
       Message({"roomdata", "", "", "Top", "", "", "0", "", ""}),
       {u"Top"_s, u"First"_s, QString::fromLatin1(longTitle.left(40))}},
      {"position 1",
       Message({"roomdata", "", "", "Second", "", "", "1", "", ""}),
       {u"Top"_s, u"Second"_s, u"First"_s, QString::fromLatin1(longTitle.left(40))}},
      {"past the end: at the end",
       Message({"roomdata", "", "", "Far", "", "", "300", "", ""}),
       {u"Top"_s, u"Second"_s, u"First"_s, QString::fromLatin1(longTitle.left(40)), u"Far"_s}},
      {"negative: at the end",
       Message({"roomdata", "", "", "Neg", "", "300", "-1", "z", ""}),
       {u"Top"_s, u"Second"_s, u"First"_s, QString::fromLatin1(longTitle.left(40)), u"Far"_s, u"Neg"_s}},
      {"no number: at the end",
       Message({"roomdata", "", "", "Bad", "", "", "1x", "", ""}),
       {u"Top"_s, u"Second"_s, u"First"_s, QString::fromLatin1(longTitle.left(40)), u"Far"_s, u"Neg"_s, u"Bad"_s}},
      {"beyond 16 bits: at the end",
       Message({"roomdata", "", "", "Huge", "", "", "40000"}),
       {u"Top"_s, u"Second"_s, u"First"_s, QString::fromLatin1(longTitle.left(40)), u"Far"_s, u"Neg"_s, u"Bad"_s,
        u"Huge"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    receive(c.message);
    // Titles are kept at a fixed width of 40: longer ones are cut and shorter ones filled with
    // spaces. leftJustified only pads here, since the table already holds the cut form of the long
    // title.
    QStringList padded;
    for (const QString& room : c.rooms) padded << room.leftJustified(40, u' ');
    EXPECT_EQ(views().rooms, padded);
  }
}

// After the count come pairs of name and state. The state is compared as a number, so "1.0" is
// online like "1", while "yes" or a missing state is offline. The smaller of the count and the
// friends sent decides how many are taken, and no count empties the list.
TEST_F(ListMessages, BuddyListReplacesTheFriendsWithTheirNamesAndStates) {
  using Friends = QList<lobby::Friend>;
  const struct {
    const char* what;
    QByteArray message;
    Friends friends;
  } cases[] = {
      {"two friends", Message({"buddylist", "2", " ann ", "1", "bob", "0"}), {{u"ann"_s, true}, {u"bob"_s, false}}},
      {"only 1 means online",
       Message({"buddylist", "2", "ann", "yes", "bob", "1.0"}),
       {{u"ann"_s, false}, {u"bob"_s, true}}},
      {"a count past the friends sent", Message({"buddylist", "5", "ann", "1"}), {{u"ann"_s, true}}},
      {"a name without its state",
       Message({"buddylist", "2", "ann", "1", "bob"}),
       {{u"ann"_s, true}, {u"bob"_s, false}}},
      {"the count decides", Message({"buddylist", "1", "ann", "1", "bob", "1"}), {{u"ann"_s, true}}},
      {"none", Message({"buddylist", "0"}), {}},
      {"no count", Message({"BuddyList"}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    receive(c.message);
    EXPECT_EQ(views().friends, c.friends);
  }
}

}  // namespace
