/*
 * Checks how lines added to a chat log are spoken through an accessible notification, and how a
 * flood of them is thinned out. The first test feeds bare times to the pacing rule, which lets
 * three lines through in each second and counts the rest. The others send lines through
 * AnnounceLine to an announcer attached to a log, and read the result back as its accessible name.
 * Time is faked there: a test sets the tick count and rings the alarm by hand, so nothing waits on
 * a real clock.
 */
#include "chatview/AnnouncementPace.h"
#include "chatview/ChatAnnouncer.h"
#include "platform/Preferences.h"
#include "support/TestFakes.h"
#include "support/TextPrinting.h"

#include <QAccessible>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <limits>

namespace {

using chatview::AnnouncementPace;

// Offers at these times: which are said, and what a summary then holds.
TEST(AnnouncementPace, SaysThreeLinesASecondAndCountsTheRest) {
  // 500 below the largest value, so kWrap + 1000 wraps round to 499. The offer there must still
  // count as a full second after the first.
  constexpr std::uint32_t kWrap = std::numeric_limits<std::uint32_t>::max() - 500;
  const struct {
    const char* label;
    std::vector<std::uint32_t> times;
    std::vector<bool> said;
    int heldBack;
    // A second runs from the offer that opened it. In the slow talk 1200 opens a new one, ending
    // at 2200, so 600 remain after the offer at 1600.
    int dueIn;  // from the last offer
  } cases[] = {
      {"a burst", {0, 1, 2, 3, 4}, {true, true, true, false, false}, 2, 996},
      {"a slow talk", {0, 400, 800, 1200, 1600}, {true, true, true, true, true}, 0, 600},
      {"a new second starts afresh", {0, 1, 2, 3, 1000, 1001}, {true, true, true, false, true, true}, 1, 999},
      {"across the counter's wrap",
       {kWrap, kWrap + 1, kWrap + 2, kWrap + 3, kWrap + 1000},
       {true, true, true, false, true},
       1,
       1000},
  };
  for (const auto& c : cases) {
    AnnouncementPace pace;
    std::vector<bool> said;
    for (std::uint32_t time : c.times) said.push_back(pace.Offer(time));
    EXPECT_EQ(said, c.said) << c.label;
    EXPECT_EQ(pace.SummaryDueIn(c.times.back()), c.dueIn) << c.label;
    EXPECT_EQ(pace.TakeHeldBack(), c.heldBack) << c.label;
    // Taking the count also resets it, so no line is told twice.
    EXPECT_EQ(pace.TakeHeldBack(), 0) << c.label;
  }
}

class ChatAnnouncerTest : public testing::Test {
 protected:
  ChatAnnouncerTest() {
    log = new QPlainTextEdit(&frame);
    auto alarmOwned = std::make_unique<FakeAlarm>();
    // The announcer takes ownership of the alarm, so this plain pointer is kept to read its delay
    // and ring it.
    alarm = alarmOwned.get();
    announcer = new chatview::ChatAnnouncer(*log, ticks, std::move(alarmOwned));
  }
  QString said() { return QAccessible::queryAccessibleInterface(announcer)->text(QAccessible::Name); }

  QWidget frame;
  QPlainTextEdit* log;
  FakeTicks ticks;
  FakeAlarm* alarm;
  chatview::ChatAnnouncer* announcer;
};

TEST_F(ChatAnnouncerTest, ALineAddedToTheLogIsANotificationNamedByIt) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(announcer);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::Notification);
  EXPECT_EQ(announcer->parentWidget(), &frame);  // beside the log, in the tree a reader walks
  chatview::AnnounceLine(*log, QStringLiteral("bob: hello"));
  EXPECT_EQ(said(), u"bob: hello");
  QPlainTextEdit other(&frame);
  chatview::AnnounceLine(other, QStringLiteral("not ours"));  // a log without an announcer says nothing
  EXPECT_EQ(said(), u"bob: hello");
}

// Shown empty, it would be spoken as a bare "notification".
TEST_F(ChatAnnouncerTest, TheNotificationShowsOnlyWithSomethingToSay) {
  // A child of a hidden window is invisible whatever its own state, so without this the first
  // checks would prove nothing and the last would fail.
  frame.show();
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(announcer);
  EXPECT_TRUE(accessible->state().invisible);
  Preferences::Write(Preferences::Flag::AnnounceChat, false);
  chatview::AnnounceLine(*log, QStringLiteral("quiet"));
  EXPECT_TRUE(accessible->state().invisible);
  Preferences::Write(Preferences::Flag::AnnounceChat, true);
  chatview::AnnounceLine(*log, QStringLiteral("bob: hello"));
  EXPECT_FALSE(accessible->state().invisible);
  EXPECT_EQ(said(), u"bob: hello");
}

TEST_F(ChatAnnouncerTest, AFloodIsToldAsItsFirstLinesAndACount) {
  for (int i = 1; i <= 50; ++i) chatview::AnnounceLine(*log, QStringLiteral("line %1").arg(i));
  // One at a time, a gap apart, so a reader reads each before the next.
  for (const char16_t* line : {u"line 1", u"line 2", u"line 3"}) {
    EXPECT_EQ(said(), QString::fromUtf16(line));
    // The clock stays at 0 throughout, so after the third line the alarm is set for the end of the
    // second, when the count is due.
    EXPECT_EQ(alarm->delay, said() == u"line 3" ? 1000 : 250);
    alarm->Ring();
  }
  EXPECT_EQ(said(), u"47 more chat lines");
  ticks.now = 1000;
  chatview::AnnounceLine(*log, QStringLiteral("later"));
  EXPECT_EQ(said(), u"later");
  EXPECT_EQ(alarm->delay, -1);  // nothing held back: no count to tell
  // "later" already used one of this second's three places, so two of these lines are spoken and
  // the third becomes the count, worded in the singular.
  for (int i = 0; i < 3; ++i) chatview::AnnounceLine(*log, QStringLiteral("more %1").arg(i));
  for (const char16_t* line : {u"more 0", u"more 1", u"1 more chat line"}) {
    alarm->Ring();
    EXPECT_EQ(said(), QString::fromUtf16(line));
  }
  EXPECT_EQ(alarm->delay, -1);
}

// Lines that come slower than the gap are said as they come.
TEST_F(ChatAnnouncerTest, ALineAfterTheGapIsSaidAtOnceOneWithinItWaits) {
  chatview::AnnounceLine(*log, QStringLiteral("first"));
  ticks.now = 300;
  chatview::AnnounceLine(*log, QStringLiteral("second"));
  EXPECT_EQ(said(), u"second");
  EXPECT_EQ(alarm->delay, -1);
  ticks.now = 400;
  chatview::AnnounceLine(*log, QStringLiteral("third"));
  EXPECT_EQ(said(), u"second");
  // "second" was said at 300 and the gap is 250, so at 400 there are 150 left to wait.
  EXPECT_EQ(alarm->delay, 150);
  ticks.now = 550;
  alarm->Ring();
  EXPECT_EQ(said(), u"third");
}

TEST_F(ChatAnnouncerTest, TheAnnounceChatChoiceSilencesIt) {
  Preferences::Write(Preferences::Flag::AnnounceChat, false);
  chatview::AnnounceLine(*log, QStringLiteral("quiet"));
  // Six lines in one instant would normally leave both waiting lines and a count, so ringing the
  // alarm would reveal either.
  for (int i = 0; i < 5; ++i) chatview::AnnounceLine(*log, QStringLiteral("flood"));
  alarm->Ring();
  EXPECT_EQ(said(), u"");
  Preferences::Write(Preferences::Flag::AnnounceChat, true);
  ticks.now = 5000;
  chatview::AnnounceLine(*log, QStringLiteral("heard"));
  EXPECT_EQ(said(), u"heard");
}

}  // namespace
