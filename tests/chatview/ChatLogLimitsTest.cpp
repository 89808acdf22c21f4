/*
 * Checks the time put before a chat line and the limit on how many lines a log keeps, where 0
 * means no limit.
 */
#include "chatview/ChatLogLimits.h"
#include "chatview/ChatLogView.h"

#include <gtest/gtest.h>

namespace {

// Seconds are cut off, not rounded, so 23:59:59 stays "23:59 "; the space at the end is part of
// the stamp.
TEST(ChatLogLimits, TimeStampIsHoursAndMinutesOnTwentyFourHours) {
  const std::pair<QTime, const char*> rows[] = {
      {QTime(0, 0), "00:00 "}, {QTime(9, 5, 59), "09:05 "}, {QTime(13, 7), "13:07 "}, {QTime(23, 59, 59), "23:59 "}};
  for (const auto& [time, shown] : rows) EXPECT_EQ(chatview::TimeStamp(time), QString::fromLatin1(shown));
}

// The log as the lobby fills it: an empty first line, then one line per block.
TEST(ChatLogLimits, TheLogKeepsItsNewestLinesOrAllOfThem) {
  struct Row {
    int kept;
    int added;
    int dropped;
    QString expected;
  };
  // The empty first line counts: keeping 3 after adding 5 means 6 lines, of which 3 go.
  const Row rows[] = {
      {0, 5, 0, QStringLiteral("\n1\n2\n3\n4\n5")},
      {3, 2, 0, QStringLiteral("\n1\n2")},
      {3, 5, 3, QStringLiteral("3\n4\n5")},
      {1, 4, 4, QStringLiteral("4")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kept);
    chatview::ChatLogView log;
    log.KeepLines(row.kept);
    for (int line = 1; line <= row.added; ++line)
      log.AppendText(QString(QStringLiteral("\r\n") + QString::number(line)), std::nullopt);
    EXPECT_EQ(log.DropOldestLines(), row.dropped);
    EXPECT_EQ(log.toPlainText(), row.expected);
  }
}

TEST(ChatLogLimits, ChoosingFewerLinesDropsTheOldestAtOnce) {
  chatview::ChatLogView log;
  log.setPlainText(QStringLiteral("a\nb\nc\nd"));
  // No call to DropOldestLines is needed here, unlike after appending.
  log.KeepLines(2);
  EXPECT_EQ(log.toPlainText(), QStringLiteral("c\nd"));
  // Lifting the limit brings nothing back; it only lets "e" join the two lines left.
  log.KeepLines(0);
  log.AppendText(u"\ne", std::nullopt);
  EXPECT_EQ(log.DropOldestLines(), 0);
  EXPECT_EQ(log.toPlainText(), QStringLiteral("c\nd\ne"));
}

}  // namespace
