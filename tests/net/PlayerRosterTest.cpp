/*
 * Holds the roster to the behaviour of a simple search from the top of the list. The random test
 * runs the same joins and leaves through the roster and through PlainList, comparing the position
 * each returns and, at the end, the names in order. The tables cover lists that are unsorted or
 * name a player twice. The last test follows the changes a roster gathers until TakeBurst() hands
 * them over and starts afresh.
 */
#include "net/PlayerRoster.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace Qt::StringLiterals;
using modClientTCP::PlayerRoster;

namespace {

// The list as a plain array, searched from the top: what the roster must
// give for every join and leave, however it finds places.
struct PlainList {
  QList<PlayerRoster::Entry> entries;
  std::optional<int> find(const QString& name) const {
    // The first match from the top counts, so of two entries with the same name the upper one is
    // found.
    for (int i = 0; i < entries.size(); ++i)
      if (entries[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return std::nullopt;
  }
  // Gives the new position, or nothing when the name is already listed in whatever case. The
  // player goes before the first entry with a greater index, so an equal index goes after: with 0,
  // 5 and 10 listed, a join at 5 lands at position 2. Without an index, or with no greater one
  // listed, the place is the end.
  std::optional<int> join(const QString& name, std::optional<std::int64_t> index) {
    if (find(name)) return std::nullopt;
    int position = int(entries.size());
    for (int i = 0; index && i < entries.size(); ++i)
      if (entries[i].index > *index) {
        position = i;
        break;
      }
    // A join without an index takes over that of the last entry, or 0 in an empty list. After
    // indices 2 and 7 it is stored as 7, so a later join at 6 still goes in front of both sevens.
    entries.insert(position, {name, index.value_or(entries.isEmpty() ? 0 : entries.last().index)});
    return position;
  }
  std::optional<int> leave(const QString& name) {
    const std::optional<int> at = find(name);
    if (at) entries.removeAt(*at);
    return at;
  }
};

TEST(PlayerRoster, JoinsAndLeavesGoWhereAPlainSearchPutsThem) {
  // The fixed seed makes a failing step come back at the same number in the next run.
  QRandomGenerator random(38);
  PlayerRoster roster;
  PlainList plain;
  // Starts with p0, p5 and so on up to p195, each with its number as index. The names drawn below
  // run to 299 in either case, so some are listed and others are not.
  for (int i = 0; i < 40; ++i) plain.entries.append({u"p%1"_s.arg(i * 5), i * 5});
  roster.Replace(plain.entries);
  for (int step = 0; step < 4000; ++step) {
    const QString name = (random.bounded(2) ? u"p%1"_s : u"P%1"_s).arg(random.bounded(300));
    // One step in five is a leave, one a join without an index, and three are joins with an index
    // from -10 to 309, which reaches past both ends of the starting list.
    const int what = random.bounded(5);
    SCOPED_TRACE(step);
    if (what == 0) {
      // Stops at the first difference: once the two lists disagree, later steps no longer say
      // anything.
      ASSERT_EQ(roster.Leave(name), plain.leave(name));
    } else {
      const std::optional<std::int64_t> index =
          what == 1 ? std::nullopt : std::optional<std::int64_t>(random.bounded(320) - 10);
      ASSERT_EQ(roster.Join(name, index), plain.join(name, index));
    }
  }
  QStringList names;
  for (const auto& e : plain.entries) names.append(e.name);
  EXPECT_EQ(roster.Names(), names);
  EXPECT_EQ(roster.Count(), names.size());
}

// A whole list keeps the server's order; a list that is out of order, or
// names a player twice, still places and removes players sensibly.
TEST(PlayerRoster, AWholeListIsKeptAsSent) {
  // The rule of the first greater index holds for unsorted lists too. With 5, 1 and 9 a join at 3
  // goes to position 0, before the 5, although a 1 stands further down; a join at 6 goes to
  // position 2, before the 9.
  const struct {
    const char* what;
    QList<PlayerRoster::Entry> list;
    QString name;
    std::optional<std::int64_t> index;  // a join with it, or a leave without one
    bool join;
    // Where the player went in or came out; no value when the list must stay as it is.
    std::optional<int> position;
    QStringList after;
  } cases[] = {
      {"out of order: before the first entry past the index",
       {{u"ann"_s, 5}, {u"bob"_s, 1}, {u"cy"_s, 9}}, u"dee"_s, 3, true, 0,
       {u"dee"_s, u"ann"_s, u"bob"_s, u"cy"_s}},
      {"out of order: between", {{u"ann"_s, 5}, {u"bob"_s, 1}, {u"cy"_s, 9}}, u"dee"_s, 6, true, 2,
       {u"ann"_s, u"bob"_s, u"dee"_s, u"cy"_s}},
      {"no index: at the end", {{u"ann"_s, 5}, {u"bob"_s, 1}}, u"cy"_s, std::nullopt, true, 2,
       {u"ann"_s, u"bob"_s, u"cy"_s}},
      {"an equal index goes after", {{u"ann"_s, 2}, {u"bob"_s, 2}}, u"cy"_s, 2, true, 2,
       {u"ann"_s, u"bob"_s, u"cy"_s}},
      {"named twice: the first leaves", {{u"ann"_s, 1}, {u"bob"_s, 2}, {u"ANN"_s, 3}}, u"ann"_s, std::nullopt,
       false, 0, {u"bob"_s, u"ANN"_s}},
      {"named twice: no second join", {{u"ann"_s, 1}, {u"ann"_s, 3}}, u"Ann"_s, 2, true, std::nullopt,
       {u"ann"_s, u"ann"_s}},
      {"empty list", {}, u"ann"_s, -4, true, 0, {u"ann"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerRoster roster;
    roster.Replace(c.list);
    EXPECT_EQ(c.join ? roster.Join(c.name, c.index) : roster.Leave(c.name), c.position);
    EXPECT_EQ(roster.Names(), c.after);
  }
}

TEST(PlayerRoster, BothNamesOfAPlayerNamedTwiceLeaveInTurn) {
  PlayerRoster roster;
  roster.Replace({{u"ann"_s, 1}, {u"bob"_s, 2}, {u"Ann"_s, 3}});
  EXPECT_EQ(roster.Leave(u"ANN"_s), 0);
  EXPECT_EQ(roster.Leave(u"ANN"_s), 1);
  EXPECT_EQ(roster.Leave(u"ANN"_s), std::nullopt);
  // With both entries gone the name is free again, and index 0 puts it before bob, who has 2.
  EXPECT_EQ(roster.Join(u"ann"_s, 0), 0);
}

// A burst: the steps in order for the window, the net change for the lobby.
TEST(PlayerRoster, ABurstIsTakenOnce) {
  PlayerRoster roster;
  roster.Replace({{u"ann"_s, 1}, {u"bob"_s, 2}});
  // Replace() counts as a burst itself, so it is taken first to keep it out of the one below.
  EXPECT_TRUE(roster.TakeBurst().replaced);
  EXPECT_FALSE(roster.HasBurst());
  roster.JoinAll({{u"cy"_s, 3}, {u"al"_s, 0}, {u"ann"_s, 9}});
  roster.Leave(u"cy"_s);
  roster.Leave(u"bob"_s);
  roster.Join(u"bob"_s, 2);
  const PlayerRoster::Burst burst = roster.TakeBurst();
  EXPECT_FALSE(burst.replaced);
  // Each step gives the position at its own moment. cy joins at 2, al then goes in at 0 and pushes
  // cy to 3, where cy leaves. ann is listed already and makes no step.
  const QList<lobby::PlayerStep> steps = {{2, u"cy"_s, true},  {0, u"al"_s, true},   {3, u"cy"_s, false},
                                          {2, u"bob"_s, false}, {2, u"bob"_s, true}};
  EXPECT_EQ(burst.steps, steps);
  // cy came and went, bob went and came back under the same spelling; both cancel out and only al
  // is left.
  EXPECT_EQ(burst.joined, QStringList{u"al"_s});
  EXPECT_EQ(burst.left, QStringList{});
  EXPECT_FALSE(roster.HasBurst());
  // A whole list within a burst makes its steps moot.
  roster.Join(u"dee"_s, 5);
  roster.Replace({{u"eve"_s, 1}});
  // This join comes after the new list and still makes no step: whoever takes the burst has to
  // read the whole list, which already holds fay.
  roster.Join(u"fay"_s, 2);
  const PlayerRoster::Burst replaced = roster.TakeBurst();
  EXPECT_TRUE(replaced.replaced);
  EXPECT_TRUE(replaced.steps.isEmpty());
  EXPECT_EQ(roster.Names(), (QStringList{u"eve"_s, u"fay"_s}));
}

}  // namespace
