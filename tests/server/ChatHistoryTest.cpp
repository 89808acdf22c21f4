#include "TestDatabase.h"
#include "server/store/Accounts.h"
#include "server/store/ChatHistory.h"
#include "server/store/Database.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using lobbyd::KeptLine;

namespace {

class ChatHistoryStore : public ::testing::Test {
 protected:
  void SetUp() override {
    if (store_.skipReason()) GTEST_SKIP() << store_.skipReason()->toStdString();
    ASSERT_FALSE(store_.error()) << store_.error()->toStdString();
    QString error;
    ASSERT_TRUE(db_.open(store_.target(), &error)) << error.toStdString();
  }

  // Keeps lines said in `room` at the given times, one transaction each.
  QList<qint64> keep(const QString& room, std::initializer_list<qint64> times, const QString& author = u"ann"_s) {
    QList<qint64> ids;
    for (qint64 at : times) {
      QList<KeptLine> lines{{0, room, at, u"line at %1"_s.arg(at), 2, author}};
      EXPECT_TRUE(db_.transaction([&] { return history_.insert(lines); }));
      ids.append(lines[0].id);
    }
    return ids;
  }

  static QList<qint64> ids(const QList<KeptLine>& lines) {
    QList<qint64> out;
    for (const KeptLine& l : lines) out.append(l.id);
    return out;
  }

  TestDatabase store_;
  lobbyd::Database db_;
  lobbyd::ChatHistory history_{db_};
};

// One sequence for every room: ids grow in the order lines are kept, and
// each room is read on its own, oldest first.
TEST_F(ChatHistoryStore, IdsGrowAcrossRoomsAndEachRoomReadsOldestFirst) {
  const QList<qint64> lobby = keep(u""_s, {10, 20, 30});
  const QList<qint64> room = keep(u"chess"_s, {15, 25});
  const QList<qint64> all{lobby[0], lobby[1], lobby[2], room[0], room[1]};
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  EXPECT_EQ(QSet<qint64>(all.begin(), all.end()).size(), 5);

  const QList<KeptLine> last = history_.last(u""_s, 2);
  EXPECT_EQ(ids(last), (QList<qint64>{lobby[1], lobby[2]}));
  EXPECT_EQ(last[1], (KeptLine{lobby[2], u""_s, 30, u"line at 30"_s, 2, u"ann"_s}));
  EXPECT_EQ(ids(history_.last(u"chess"_s, 50)), room);
}

// After an id: none, some, and no more than asked for.
TEST_F(ChatHistoryStore, AfterAnIdGivesWhatCameLaterUpToTheLimit) {
  const QList<qint64> lobby = keep(u""_s, {1, 2, 3, 4, 5});
  struct Case {
    qint64 afterId;
    int limit;
    QList<qint64> expected;
  };
  const Case cases[] = {
      {lobby[4], 200, {}},
      {lobby[2], 200, {lobby[3], lobby[4]}},
      {0, 3, {lobby[0], lobby[1], lobby[2]}},
      {lobby[0], 2, {lobby[1], lobby[2]}},
  };
  for (const Case& c : cases) EXPECT_EQ(ids(history_.after(u""_s, c.afterId, c.limit)), c.expected) << c.afterId;
  EXPECT_TRUE(history_.after(u"chess"_s, 0, 200).isEmpty());
}

// Pruning takes what is too old, then all but the newest of a room that
// holds too many; the other rooms keep theirs.
TEST_F(ChatHistoryStore, PruningDropsTheOldAndTheSurplus) {
  const QList<qint64> lobby = keep(u""_s, {100, 200, 300, 400, 500});
  const QList<qint64> room = keep(u"chess"_s, {50, 600});
  ASSERT_TRUE(history_.prune(150, 3));
  EXPECT_EQ(ids(history_.last(u""_s, 50)), (QList<qint64>{lobby[2], lobby[3], lobby[4]}));
  EXPECT_EQ(ids(history_.last(u"chess"_s, 50)), (QList<qint64>{room[1]}));
}

// Deleting an account deletes what it said.
TEST_F(ChatHistoryStore, DeletingAnAccountDeletesItsLines) {
  lobbyd::Accounts accounts(db_);
  ASSERT_EQ(accounts.create(u"Ann"_s, "$argon2id$x", {}, QDate(2026, 1, 1)), lobbyd::Accounts::Created::Yes);
  keep(u""_s, {1, 2}, lobbyd::NameKey(u"Ann"));
  const QList<qint64> bob = keep(u""_s, {3}, lobbyd::NameKey(u"Bob"));
  ASSERT_TRUE(accounts.remove(u"ann"));
  EXPECT_EQ(ids(history_.last(u""_s, 50)), bob);
}

}  // namespace
