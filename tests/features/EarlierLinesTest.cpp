#include "features/EarlierLines.h"

#include <gtest/gtest.h>

using features::EarlierLines;
using namespace Qt::StringLiterals;

namespace {

// Records what the feature shows and asks, one text per event.
class EarlierLinesTest : public ::testing::Test {
 protected:
  EarlierLines lines{{[this](const QString& room, const QString& text, int colour, const QDateTime& at) {
                        EXPECT_EQ(colour, EarlierLines::kMutedColour);
                        shown.append(room + u"|" + (at.isValid() ? at.toString(u"HH:mm"_s) + u" " : QString()) + text);
                      },
                      [this](const QString& room, std::int64_t afterId) {
                        asked.append(room + u"|" + QString::number(afterId));
                      }}};

  static QDateTime at(int minute) { return QDateTime(QDate(2027, 1, 3), QTime(10, minute)); }

  // A block of lines with these ids, then its end.
  void block(const QString& room, std::initializer_list<std::int64_t> ids) {
    std::int64_t last = 0;
    for (std::int64_t id : ids) {
      lines.Line(room, id, at(int(id % 60)), u"line %1"_s.arg(id), 15);
      last = id;
    }
    lines.End(room, last);
  }

  QStringList shown;
  QStringList asked;
};

TEST_F(EarlierLinesTest, FirstArrivalShowsTheLastLinesUnderOneHeadingWithTheirTimes) {
  lines.LoggedIn(false);
  block(u""_s, {3, 7});
  EXPECT_EQ(shown, (QStringList{u"|Earlier messages:"_s, u"|10:03 line 3"_s, u"|10:07 line 7"_s}));
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(lines.LastId(u""_s), 7);

  shown.clear();
  block(u""_s, {});  // a room with nothing kept says nothing
  EXPECT_TRUE(shown.isEmpty());
}

// Logging in again by itself: the log is kept, the server's own block is
// set aside, and the gap is asked for after the last line seen, live or not.
TEST_F(EarlierLinesTest, ALoginByItselfFillsTheGapAfterTheLastLineSeen) {
  lines.LoggedIn(false);
  block(u""_s, {3});
  lines.Seen(u""_s, 9);
  shown.clear();

  lines.LoggedIn(true);
  block(u""_s, {8, 9, 10, 11});
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(asked, QStringList{u"|9"_s});

  block(u""_s, {9, 10, 11});  // a line already seen is never shown twice
  EXPECT_EQ(shown, (QStringList{u"|While you were away:"_s, u"|10:10 line 10"_s, u"|10:11 line 11"_s}));
  EXPECT_EQ(asked.size(), 1);
  EXPECT_EQ(lines.LastId(u""_s), 11);
}

// A full answer may have more behind it: the next page follows under the
// same heading; live lines that came meanwhile end the gap.
TEST_F(EarlierLinesTest, AFullAnswerIsFollowedUntilTheLiveLines) {
  lines.LoggedIn(false);
  lines.Seen(u""_s, 1);
  lines.LoggedIn(true);
  block(u""_s, {});
  ASSERT_EQ(asked, QStringList{u"|1"_s});
  lines.Seen(u""_s, 500);  // said while the gap was being filled, shown live
  for (std::int64_t id = 2; id < 2 + EarlierLines::kMostPerAnswer; ++id)
    lines.Line(u""_s, id, at(0), u"line"_s, 15);
  lines.End(u""_s, 201);
  EXPECT_EQ(asked, (QStringList{u"|1"_s, u"|201"_s}));
  EXPECT_EQ(shown.size(), 1 + EarlierLines::kMostPerAnswer);

  shown.clear();
  block(u""_s, {202, 500, 501});
  EXPECT_EQ(shown, QStringList{u"|10:22 line 202"_s});
  EXPECT_EQ(asked.size(), 2);
  EXPECT_EQ(lines.LastId(u""_s), 500);
}

// The user's own login is a new log, and so is a room joined by the user;
// a room the program rejoins keeps its log.
TEST_F(EarlierLinesTest, OnlyARejoinAfterALoginByItselfAsksForTheGap) {
  lines.LoggedIn(false);
  lines.Joined(u"Chess"_s, false);
  block(u"chess"_s, {4});
  lines.LoggedIn(true);
  block(u""_s, {});
  lines.Joined(u"chess"_s, true);
  block(u"Chess"_s, {4, 6});
  EXPECT_EQ(asked, QStringList{u"Chess|4"_s});

  shown.clear();
  lines.LoggedIn(false);
  block(u""_s, {4});
  lines.Joined(u"chess"_s, false);
  block(u"chess"_s, {4, 6});
  EXPECT_EQ(shown, (QStringList{u"|Earlier messages:"_s, u"|10:04 line 4"_s, u"chess|Earlier messages:"_s,
                                u"chess|10:04 line 4"_s, u"chess|10:06 line 6"_s}));
}

}  // namespace
