#include "features/NotifyLimit.h"
#include "support/TestFakes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using features::Notification;
using features::NotifyLimit;
using features::NotifyReason;

TEST(NotifyLimit, TheSenderIsTheWordBeforeTheVerbOrColon) {
  const std::pair<const char16_t*, const char16_t*> rows[] = {
      {u"alice whispers: psst", u"alice"},       {u"bob: hi ann", u"bob"},
      {u"bob broadcasts: ann!", u"bob"},         {u"[Global] Admin: ann", u"Admin"},
      {u"* carol waves at ann", u"*"},           {u"ann", u"ann"},
      {u"You whisper to dave: hi", u"dave"},     {u"\r\nx: y", u"x"},
  };
  for (const auto& [line, sender] : rows)
    EXPECT_EQ(NotifyLimit::SenderOf(QString::fromUtf16(line)), QString::fromUtf16(sender))
        << QString::fromUtf16(line).toStdString();
}

class NotifyLimitTest : public testing::Test {
 protected:
  // Moves time on to `ms` from the start, ringing the alarm whenever it falls due on the way.
  void at(std::uint32_t ms) {
    while (alarm->delay >= 0 && dueAt <= ms) {
      ticks.now = dueAt;
      alarm->Ring();
      setDue();
    }
    ticks.now = ms;
  }
  void offer(const char* sender, const QString& line, NotifyReason reason = NotifyReason::Private) {
    limit.Offer(reason, QString::fromLatin1(sender), line);
    setDue();
  }
  void setDue() { dueAt = ticks.now + std::uint32_t(std::max(alarm->delay, 0)); }

  FakeTicks ticks;
  FakeAlarm* alarm = new FakeAlarm;
  std::uint32_t dueAt = 0;
  QList<Notification> shown;
  NotifyLimit limit{ticks, std::unique_ptr<Alarm>(alarm), [this](const Notification& n) { shown.append(n); }};
};

const QString kPm = u"Private message"_s;

// A script of messages over time, and every notification it gives.
TEST_F(NotifyLimitTest, OnePerSenderAndThreeInAllPerTenSecondsTheRestCounted) {
  const struct {
    std::uint32_t at;
    const char* sender;
  } script[] = {
      {0, "alice"}, {100, "alice"}, {200, "alice"},            // one shown, two held
      {300, "bob"},                                            // bob's first
      {9000, "alice"},                                         // still held
      {12000, "bob"},                                          // bob may again: his count of 2
      {25000, "carol"},                                        // a quiet lobby: at once
  };
  for (const auto& step : script) {
    at(step.at);
    offer(step.sender, QString::fromLatin1(step.sender) + u" whispers: hi"_s);
  }
  at(40000);
  const QList<Notification> expected = {
      {kPm, u"alice whispers: hi"_s, u"private:alice"_s},
      {kPm, u"bob whispers: hi"_s, u"private:bob"_s},
      {kPm, u"4 new private messages from alice"_s, u"private:alice"_s},  // at 10 s, in place of the first
      {kPm, u"2 new private messages from bob"_s, u"private:bob"_s},
      {kPm, u"carol whispers: hi"_s, u"private:carol"_s},
  };
  EXPECT_EQ(shown, expected);
}

// 2,000 messages in one burst, from one sender and from 2,000.
TEST_F(NotifyLimitTest, ABurstGivesAHandfulThatCountIt) {
  for (int i = 0; i < 2000; ++i) offer("alice", u"alice whispers: %1"_s.arg(i));
  for (int i = 0; i < 2000; ++i) offer(QByteArray("p" + QByteArray::number(i)).constData(), u"x whispers: y"_s);
  at(60000);
  const QString x = u"x whispers: y"_s;
  const QList<Notification> expected = {
      {kPm, u"alice whispers: 0"_s, u"private:alice"_s},
      {kPm, x, u"private:p0"_s},
      {kPm, u"2000 new messages from 2 players"_s, u"together"_s},  // alice's 1,999 held and p1's
      // Ten seconds on: two more senders, and the rest in one.
      {kPm, x, u"private:p2"_s},
      {kPm, x, u"private:p3"_s},
      {kPm, u"1996 new messages from 1996 players"_s, u"together"_s},
  };
  EXPECT_EQ(shown, expected);
}

TEST_F(NotifyLimitTest, TheBodyIsOneLineOfAtMostTwoHundredCharactersAndSeeingStartsOver) {
  offer("bob", u"bob: "_s + QString(300, u'x'), NotifyReason::Named);
  offer("amy", u"amy whispers: a\r\nb"_s);
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0].title, u"You were named in the lobby"_s);
  EXPECT_EQ(shown[0].body, u"bob: "_s + QString(195, u'x'));
  EXPECT_EQ(shown[1].body, u"amy whispers: a  b"_s);
  offer("amy", u"amy whispers: again"_s);  // held: amy was told of 0 s ago
  EXPECT_EQ(shown.size(), 2);
  limit.Seen();  // the user looked: nothing is held any more
  at(30000);
  EXPECT_EQ(shown.size(), 2);
  offer("amy", u"amy whispers: later"_s);
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[2].body, u"amy whispers: later"_s);
}

}  // namespace
