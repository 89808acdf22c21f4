#include "net/NameIndex.h"

#include <QHash>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using modClientTCP::NameIndex;

namespace {

TEST(NameIndex, FindsANameWhateverItsCase) {
  NameIndex<int> index;
  EXPECT_EQ(index.Find(u"ann"_s), nullptr);
  EXPECT_FALSE(index.Erase(u"ann"_s));
  EXPECT_TRUE(index.Insert(u"Ann"_s, 1).second);
  const auto again = index.Insert(u"aNN"_s, 2);
  EXPECT_FALSE(again.second);
  EXPECT_EQ(*again.first, 1);
  ASSERT_NE(index.Find(u"ANN"_s), nullptr);
  EXPECT_EQ(*index.Find(u"ann"_s), 1);
  EXPECT_EQ(index.Find(u"an"_s), nullptr);
  EXPECT_TRUE(index.Erase(u"ANN"_s));
  EXPECT_EQ(index.Find(u"Ann"_s), nullptr);
  EXPECT_EQ(index.Size(), 0u);
}

// Joins and leaves at random, so that names leave from the middle of
// crowded runs and come back while the table grows; a crowd held at seven
// keeps the smallest table, where runs wrap around its end. After every step
// each name is found with its value or not at all, as in a plain hash.
TEST(NameIndex, AgreesWithAPlainHashThroughJoinsAndLeaves) {
  const struct {
    quint32 seed;
    int names, most;
  } rounds[] = {{1, 1000, 7}, {2, 1000, 7}, {3, 3000, 3000}, {4, 3000, 3000}};
  for (const auto& round : rounds) {
    SCOPED_TRACE(round.seed);
    const bool small = round.most < 100;
    QRandomGenerator random(round.seed);
    NameIndex<int> index;
    QHash<QString, int> plain;
    for (int step = 0; step < 40000; ++step) {
      QString name = u"Player"_s + QString::number(random.bounded(round.names));
      if (plain.size() >= round.most || random.bounded(3) == 0) {
        if (small && !plain.isEmpty() && random.bounded(4) != 0) name = plain.keys().at(random.bounded(plain.size()));
        EXPECT_EQ(index.Erase(name), plain.remove(name.toCaseFolded()));
      } else {
        const auto [value, added] = index.Insert(name, step);
        EXPECT_EQ(added, !plain.contains(name.toCaseFolded()));
        if (added) plain.insert(name.toCaseFolded(), step);
        EXPECT_EQ(*value, plain.value(name.toCaseFolded()));
      }
      ASSERT_EQ(index.Size(), std::size_t(plain.size()));
      if (!small && step % 4000 != 3999) continue;
      for (auto listed = plain.cbegin(); listed != plain.cend(); ++listed) {
        const int* found = index.Find(listed.key().toUpper());
        ASSERT_NE(found, nullptr) << listed.key().toStdString();
        EXPECT_EQ(*found, *listed);
      }
    }
    index.Clear();
    EXPECT_EQ(index.Find(u"player1"_s), nullptr);
    EXPECT_TRUE(index.Insert(u"player1"_s, 7).second);
  }
}

}  // namespace
