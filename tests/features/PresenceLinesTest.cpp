/*
 * Checks how players' comings and goings become chat lines: first the plain functions that compare
 * two lists and word the change, then the feature itself, fed with server messages. The fixture
 * sends a player list through receive and reads the outcome from the lines the recorded views
 * collected. The last test moves the clock and rings the alarm by hand, so that each line has an
 * exact time.
 */
#include "features/PresenceLines.h"
#include "platform/Preferences.h"
#include "support/RecordedLobby.h"

using namespace Qt::StringLiterals;

namespace {

// Those who joined keep the new list's order and those who left the old one's; the same names in
// another order are no change.
TEST(ComparePlayers, NamesWhoCameThenWhoWentInTheirListsOrder) {
  const struct {
    QStringList before, now, joined, left;
  } rows[] = {
      {{}, {u"ann"_s}, {u"ann"_s}, {}},
      {{u"ann"_s, u"bob"_s}, {u"bob"_s, u"ann"_s}, {}, {}},
      {{u"ann"_s, u"bob"_s, u"cy"_s}, {u"dee"_s, u"bob"_s, u"al"_s}, {u"dee"_s, u"al"_s}, {u"ann"_s, u"cy"_s}},
      {{u"Ann"_s}, {u"ann"_s}, {u"ann"_s}, {u"Ann"_s}},  // names are told apart by case, as the list shows them
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.now.join(u',').toStdString());
    const features::PresenceChange change = features::ComparePlayers(row.before, row.now);
    EXPECT_EQ(change.joined, row.joined);
    EXPECT_EQ(change.left, row.left);
  }
}

// The limit counts both directions together: 3 joined and 2 left are still named, while 1 joined
// and 5 left make six and are counted.
TEST(PresenceReport, NamesUpToFivePlayersAndCountsMore) {
  const auto names = [](int from, int count) {
    QStringList out;
    for (int i = from; i < from + count; ++i) out.append(u"p%1"_s.arg(i));
    return out;
  };
  const struct {
    QStringList joined, left, lines;
  } rows[] = {
      {{}, {}, {}},
      {{u"ann"_s}, {u"bob"_s}, {u"ann has joined the lobby."_s, u"bob has left the lobby."_s}},
      {names(0, 3),
       names(3, 2),
       {u"p0 has joined the lobby."_s, u"p1 has joined the lobby."_s, u"p2 has joined the lobby."_s,
        u"p3 has left the lobby."_s, u"p4 has left the lobby."_s}},
      {names(0, 12), names(12, 3), {u"12 players joined, 3 left"_s}},
      {names(0, 6), {}, {u"6 players joined"_s}},
      {{}, names(0, 6), {u"6 players left"_s}},
      {names(0, 1), names(1, 5), {u"1 player joined, 5 left"_s}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.lines.join(u'/').toStdString());
    EXPECT_EQ(features::PresenceReport({row.joined, row.left}), row.lines);
  }
}

class PresenceLinesTest : public RecordedLobbyTest {
 protected:
  // ticks is declared before presence, so the fake clock is made before presence takes its
  // reference to the platform's clock.
  explicit PresenceLinesTest(bool fakeTime = false) : ticks(fakeTime ? useFakeTicks() : nullptr) {}
  void list(const QList<QByteArrayView>& names) {
    QList<QByteArrayView> fields = {"onlinelist"};
    // Needs a name of its own: the fields are views and do not keep the bytes alive.
    const QByteArray count = QByteArray::number(names.size());
    fields.append(count);
    for (const QByteArrayView& name : names) fields << name << "";
    receive(Message(fields));
  }
  // Gives every line since addedLines was last cleared, so counts add up over a test.
  QStringList lines() const {
    QStringList out;
    for (const RecordingViews::ChatLine& line : app.views.addedLines) out.append(line.text);
    return out;
  }
  FakeTicks* ticks;  // with fake time only
  features::PresenceLines presence{app.events, *app.platform().ticks, NewAlarm()};
};

TEST_F(PresenceLinesTest, EachChangeBetweenTwoListsIsOneLineAndTheFirstListAfterALoginNone) {
  Preferences::Write(Preferences::Flag::ShowPresence, true);
  list({"ann", "bob"});  // before any login: the first list is who is there
  receive(Message({"loginok", "1"}));
  list({"ann", "bob"});
  EXPECT_TRUE(lines().isEmpty());
  list({"bob", "cy"});
  EXPECT_EQ(lines(), (QStringList{u"cy has joined the lobby."_s, u"ann has left the lobby."_s}));
  EXPECT_EQ(app.views.addedLines.front().colourIndex, 8);
  receive(Message({"loginok", "1"}));  // a new login: who is there is no news
  list({"dee"});
  EXPECT_EQ(lines().size(), 2);
  list({"dee", "eve"});
  EXPECT_EQ(lines().last(), u"eve has joined the lobby."_s);
}

TEST_F(PresenceLinesTest, WithThePreferenceOffNothingIsSaidAndTurningItOnReportsOnlyTheNextChange) {
  receive(Message({"loginok", "1"}));
  list({"ann"});
  list({"ann", "bob"});
  // Lists are followed even while nothing is said: were {ann} still the one compared with, the
  // next list would also report bob as joined and ann as left.
  list({"bob"});
  EXPECT_TRUE(lines().isEmpty());
  Preferences::Write(Preferences::Flag::ShowPresence, true);
  list({"bob", "cy"});
  EXPECT_EQ(lines(), QStringList{u"cy has joined the lobby."_s});
}

// Time moves only when the test says so.
class PresenceOverTimeTest : public PresenceLinesTest {
 protected:
  PresenceOverTimeTest() : PresenceLinesTest(true) {}
};

// A list that changes faster than once a second is told once a second, as
// the change since the last line; a change of more than five players is one
// counting line.
TEST_F(PresenceOverTimeTest, ChangesComeAtMostOnceASecondAndManyAreCounted) {
  Preferences::Write(Preferences::Flag::ShowPresence, true);
  receive(Message({"loginok", "1"}));
  list({"ann", "bob"});
  FakeAlarm* alarm = app.alarms.last();
  std::uint32_t dueAt = 0;
  QList<std::pair<std::uint32_t, QString>> told;
  const auto until = [&](std::uint32_t ms) {
    if (alarm->delay >= 0 && dueAt <= ms) {
      ticks->now = dueAt;
      alarm->Ring();
      for (const QString& line : lines()) told.append({dueAt, line});
      app.views.addedLines.clear();
    }
    ticks->now = ms;
  };
  const std::pair<std::uint32_t, QList<QByteArrayView>> changes[] = {
      {0, {"ann", "bob", "cy"}},
      {300, {"ann", "cy"}},
      {600, {"ann", "cy", "bob", "dee"}},  // bob back within the second: only dee is news
      {2500, {"ann", "cy", "bob", "dee", "eve"}},
      {2600, {"a1", "a2", "a3", "a4", "a5", "a6", "ann"}},
      {4000, {"ann"}},
  };
  for (const auto& [at, names] : changes) {
    // An alarm due by now must ring before the new list arrives: otherwise the list at 4000 would
    // merge with the change due at 3500.
    until(at);
    list(names);
    for (const QString& line : lines()) told.append({at, line});
    app.views.addedLines.clear();
    // Worked out anew after each list, from the delay then set: at 600 it takes a delay of 400 to
    // stay due at 1000.
    if (alarm->delay >= 0) dueAt = at + std::uint32_t(alarm->delay);
  }
  until(10000);
  // At 3500 the list is compared with the one told at 2500: a1 to a6 are new, and cy, bob, dee and
  // eve are gone. At 4500 only ann remains, so six left.
  const QList<std::pair<std::uint32_t, QString>> expected = {
      {0, u"cy has joined the lobby."_s},
      {1000, u"dee has joined the lobby."_s},
      {2500, u"eve has joined the lobby."_s},
      {3500, u"6 players joined, 4 left"_s},
      {4500, u"6 players left"_s},
  };
  EXPECT_EQ(told, expected);
}

}  // namespace
