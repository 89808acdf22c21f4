#include "lobby/LobbyEvents.h"
#include "support/RecordedLobby.h"

using namespace Qt::StringLiterals;

namespace {

using PlayerDelta = RecordedLobbyTest;

TEST_F(PlayerDelta, FeaturesAreTakenOnceWhenLoginOkOffersTheDifferences) {
  const struct {
    const char* what;
    QByteArray loginOk;
    QByteArray sent;
  } cases[] = {
      {"offered", Message({"loginok", "1", "ann", "0", "", "0", "playerdelta"}), Message({"FEATURES", "playerdelta"})},
      {"offered among others", Message({"loginok", "1", "ann", "0", "", "0", " colours  PlayerDelta zoom "}),
       Message({"FEATURES", "playerdelta"})},
      {"offered with batches: both taken", Message({"loginok", "1", "ann", "0", "", "0", "playerbatch playerdelta"}),
       Message({"FEATURES", "playerdelta", "playerbatch"})},
      {"offered twice: taken once", Message({"loginok", "1", "ann", "0", "", "0", "playerdelta PLAYERDELTA"}),
       Message({"FEATURES", "playerdelta"})},
      {"not offered: a field 6 of another feature", Message({"loginok", "1", "ann", "0", "", "0", "colours"}), {}},
      {"not offered: no field 6", Message({"loginok", "1", "ann", "0", "", "0"}), {}},
      {"not offered: only the index", Message({"loginok", "1"}), {}},
      {"a name that only contains it", Message({"loginok", "1", "ann", "0", "", "0", "playerdeltas"}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    receive(c.loginOk);
    EXPECT_EQ(takeSent(), c.sent);
  }
}

// Each step after a list of ann (1), bob (2), dan (4), as the server's
// indices place them; the lobby is told who came or went.
TEST_F(PlayerDelta, JoinsAndLeavesChangeTheListInPlace) {
  const struct {
    const char* what;
    QByteArray message;
    QStringList players;
    QStringList told;  // who came, then who went; empty when nothing was told
  } cases[] = {
      {"joins between", Message({"playerjoined", "cat", "3"}), {u"ann"_s, u"bob"_s, u"cat"_s, u"dan"_s}, {u"+cat"_s}},
      {"joins at the top", Message({"playerjoined", " al ", "0"}), {u"al"_s, u"ann"_s, u"bob"_s, u"dan"_s}, {u"+al"_s}},
      {"joins at the end", Message({"playerjoined", "eve", "9"}), {u"ann"_s, u"bob"_s, u"dan"_s, u"eve"_s}, {u"+eve"_s}},
      {"joins at the end without an index",
       Message({"playerjoined", "eve"}),
       {u"ann"_s, u"bob"_s, u"dan"_s, u"eve"_s},
       {u"+eve"_s}},
      {"already listed", Message({"playerjoined", "BOB", "7"}), {u"ann"_s, u"bob"_s, u"dan"_s}, {}},
      {"no name", Message({"playerjoined", "  ", "3"}), {u"ann"_s, u"bob"_s, u"dan"_s}, {}},
      {"several join at once",
       Message({"playersjoined", "cat", "3", "eve", "9", " al ", "0"}),
       {u"al"_s, u"ann"_s, u"bob"_s, u"cat"_s, u"dan"_s, u"eve"_s},
       {u"+cat"_s, u"+eve"_s, u"+al"_s}},
      {"several: one listed, one nameless, the last without an index",
       Message({"playersjoined", "BOB", "7", " ", "3", "eve"}),
       {u"ann"_s, u"bob"_s, u"dan"_s, u"eve"_s},
       {u"+eve"_s}},
      {"several, none in the message", Message({"playersjoined"}), {u"ann"_s, u"bob"_s, u"dan"_s}, {}},
      {"leaves", Message({"playerleft", "bob"}), {u"ann"_s, u"dan"_s}, {u"-bob"_s}},
      {"leaves, named in another case", Message({"playerleft", " Dan "}), {u"ann"_s, u"bob"_s}, {u"-dan"_s}},
      {"an unknown name leaves nothing", Message({"playerleft", "zed"}), {u"ann"_s, u"bob"_s, u"dan"_s}, {}},
      {"no name leaves nothing", Message({"playerleft"}), {u"ann"_s, u"bob"_s, u"dan"_s}, {}},
  };
  QStringList told;
  QObject::connect(&lobby::Events(), &lobby::LobbyEvents::PlayersCameAndWent,
                   [&told](const QStringList& joined, const QStringList& left, bool) {
                     for (const QString& name : joined) told.append(u'+' + name);
                     for (const QString& name : left) told.append(u'-' + name);
                   });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    receive(Message({"onlinelist", "3", "ann", "1", "bob", "2", "dan", "4"}));
    told.clear();
    receive(c.message);
    EXPECT_EQ(views().players, c.players);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(takeSent(), QByteArray());
  }
}

// Messages that arrive together change the window once and are told once,
// as their net change: a player who came and went within them is no news.
TEST_F(PlayerDelta, ABurstIsShownAndToldOnce) {
  receive(Message({"onlinelist", "2", "ann", "1", "bob", "2"}));
  views().playerChanges.clear();
  QList<QPair<QStringList, QStringList>> told;
  QObject::connect(&lobby::Events(), &lobby::LobbyEvents::PlayersCameAndWent,
                   [&told](const QStringList& joined, const QStringList& left, bool) { told.append({joined, left}); });
  receive(Message({"playerjoined", "cy", "3"}) + Message({"playerleft", "ann"}) + Message({"playerjoined", "al", "0"}) +
          Message({"playerleft", "cy"}) + Message({"playerjoined", "ANN", "1"}) + Message({"playerjoined", "dee", "4"}));
  EXPECT_EQ(views().players, (QStringList{u"al"_s, u"ANN"_s, u"bob"_s, u"dee"_s}));
  ASSERT_EQ(views().playerChanges.size(), 1);
  EXPECT_EQ(views().playerChanges.front().size(), 6);
  // ann went and ANN came: told apart by case, as the list shows them.
  const QList<QPair<QStringList, QStringList>> expected = {{{u"al"_s, u"ANN"_s, u"dee"_s}, {u"ann"_s}}};
  EXPECT_EQ(told, expected);
}

// A flood comes in slices with the event loop turning between them: the
// list catches up with a few of them only (each catching-up costs the list
// view a layout of every row), is whole at the end, and everyone who came is
// told once, in order.
TEST_F(PlayerDelta, AFloodCatchesTheListUpNowAndThenAndWholeAtItsEnd) {
  FakeTicks* ticks = useFakeTicks();
  receive(Message({"onlinelist", "1", "ann", "1"}));
  views().playerChanges.clear();
  QStringList told;
  QObject::connect(&lobby::Events(), &lobby::LobbyEvents::PlayersCameAndWent,
                   [&told](const QStringList& joined, const QStringList&, bool) { told += joined; });
  constexpr int kJoins = 2560;  // ten slices of the least size
  QByteArray flood;
  QStringList everyone{u"ann"_s};
  for (int i = 0; i < kJoins; ++i) {
    const QByteArray name = "p" + QByteArray::number(i), index = QByteArray::number(i + 2);
    flood += Message({"playerjoined", name, index});
    everyone << u"p%1"_s.arg(i);
  }
  ticks->step = 30;  // each slice takes a few reads of the clock: a slice is over at its least size
  receive(flood);
  ASSERT_TRUE(waitUntil([&] { return views().players.size() == everyone.size(); }));
  EXPECT_EQ(views().players, everyone);
  EXPECT_GE(views().playerChanges.size(), 2);
  EXPECT_LE(views().playerChanges.size(), 6);
  EXPECT_EQ(told, everyone.mid(1));
}

TEST_F(PlayerDelta, AWholeListAfterDifferencesReplacesThemAll) {
  receive(Message({"onlinelist", "2", "ann", "1", "bob", "2"}));
  receive(Message({"playerjoined", "cat", "3"}));
  receive(Message({"playerleft", "ann"}));
  ASSERT_EQ(views().players, (QStringList{u"bob"_s, u"cat"_s}));
  // Here dan gets index 1 where other players stood before, and cat is no longer listed.
  receive(Message({"onlinelist", "2", "dan", "1", "bob", "2"}));
  EXPECT_EQ(views().players, (QStringList{u"dan"_s, u"bob"_s}));
  // And the differences after it start from the new list.
  receive(Message({"playerleft", "cat"}));
  // Leaving is ignored for cat, who is not in the new list. Index 3 puts eve after bob (2), which
  // works only if the indices were replaced along with the names.
  receive(Message({"playerjoined", "eve", "3"}));
  EXPECT_EQ(views().players, (QStringList{u"dan"_s, u"bob"_s, u"eve"_s}));
}

}  // namespace
