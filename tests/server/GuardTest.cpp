// The limits' own rules, without a server: the guess throttle's waits, the
// token bucket, the fair password queue, the connection limit that fits the
// descriptors, and the log's summaries.
#include "FakeClock.h"
#include "server/guard/GuessThrottle.h"
#include "server/guard/HashQueue.h"
#include "server/net/Descriptors.h"
#include "server/net/FloodLimit.h"
#include "server/ops/Log.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

TEST(GuessThrottle, WaitsDoubleAfterTheFreeFailuresUpToTheCap) {
  const lobbyd::GuessSettings settings{3, 10, 1000, 8000, 60'000};
  const lobbyd::GuessThrottle throttle(settings);
  const struct {
    int failures;
    qint64 delayMs;
  } rows[] = {{0, 0}, {2, 0}, {3, 1000}, {4, 2000}, {5, 4000}, {6, 8000}, {7, 8000}, {200, 8000}};
  for (const auto& r : rows) EXPECT_EQ(throttle.delayAfter(r.failures, 3), r.delayMs) << r.failures << " failures";
}

TEST(GuessThrottle, CountsPerAccountAndPerAddressAndASuccessClearsTheAccount) {
  lobbyd::GuessThrottle throttle({2, 4, 1000, 60'000, 600'000});
  for (int i = 0; i < 2; ++i) throttle.failed(u"alice"_s, u"10.0.0.1"_s, 100);
  EXPECT_EQ(throttle.readyAt(u"alice"_s, u"10.0.0.2"_s), 1100);  // the account waits from any address
  EXPECT_EQ(throttle.readyAt(u"bob"_s, u"10.0.0.1"_s), 0);       // the address is still within its free ones
  for (int i = 0; i < 2; ++i) throttle.failed(u"bob"_s, u"10.0.0.1"_s, 200);
  EXPECT_EQ(throttle.readyAt(u"carol"_s, u"10.0.0.1"_s), 1200);  // four from the address
  // An attempt that starts moves the next one's turn on.
  throttle.started(u"alice"_s, u"10.0.0.9"_s, 5000);
  EXPECT_EQ(throttle.readyAt(u"alice"_s, u"10.0.0.9"_s), 6000);
  throttle.succeeded(u"alice"_s);
  EXPECT_EQ(throttle.readyAt(u"alice"_s, u"10.0.0.9"_s), 0);
  EXPECT_EQ(throttle.readyAt(u"alice"_s, u"10.0.0.1"_s), 1200);  // the address keeps its count
  throttle.prune(200 + 600'001);
  EXPECT_EQ(throttle.readyAt(u"carol"_s, u"10.0.0.1"_s), 0);
}

TEST(FloodLimit, AllowsABurstThenOnePerInterval) {
  lobbyd::FloodLimit limit({3, 100}, 0);
  const struct {
    qint64 at;
    bool passes;
  } steps[] = {{0, true},    {0, true},   {0, true},    {0, false},   {99, false},  {100, true},
               {150, false}, {200, true}, {1000, true}, {1000, true}, {1000, true}, {1000, false}};
  for (const auto& s : steps) EXPECT_EQ(limit.take(s.at), s.passes) << "at " << s.at;
  EXPECT_FALSE(limit.fullAt(1000));
  EXPECT_TRUE(limit.fullAt(1300));
}

// Jobs that only record that they started; the test finishes them.
struct Recorder {
  std::vector<QString> started;
  std::vector<QString> bumped;
  std::vector<std::function<void()>> finish;
  lobbyd::HashQueue::Job job(const QString& name, std::function<qint64()> readyAt = {}) {
    return {this, std::move(readyAt),
            [this, name](std::function<void()> finished) {
              started.push_back(name);
              finish.push_back(std::move(finished));
            },
            [this, name] { bumped.push_back(name); }};
  }
};

TEST(HashQueue, ServesAddressesInTurnAndCapsEachAddress) {
  FakeClock clock;
  Recorder r;
  lobbyd::HashQueue queue(clock, 1, 10, 3);
  EXPECT_TRUE(queue.add(u"flood"_s, r.job(u"f1"_s)));
  EXPECT_TRUE(queue.add(u"flood"_s, r.job(u"f2"_s)));
  EXPECT_TRUE(queue.add(u"flood"_s, r.job(u"f3"_s)));
  EXPECT_FALSE(queue.add(u"flood"_s, r.job(u"f4"_s)));  // three per address
  EXPECT_TRUE(queue.add(u"user"_s, r.job(u"u1"_s)));
  while (r.finish.size() > 0 && r.started.size() < 4) {
    auto done = r.finish.back();
    r.finish.pop_back();
    done();
  }
  EXPECT_EQ(r.started, (std::vector<QString>{u"f1"_s, u"u1"_s, u"f2"_s, u"f3"_s}));
  EXPECT_EQ(queue.pending(), 1);
}

TEST(HashQueue, AJobThatMustWaitHoldsUpNoOtherAndStartsWhenItsTimeComes) {
  FakeClock clock;
  Recorder r;
  lobbyd::HashQueue queue(clock, 2, 10, 3);
  const qint64 later = clock.nowMs() + 5000;
  queue.add(u"guesser"_s, r.job(u"guess"_s, [later] { return later; }));
  queue.add(u"user"_s, r.job(u"login"_s));
  EXPECT_EQ(r.started, std::vector<QString>{u"login"_s});
  clock.advance(4999);
  queue.pump();
  EXPECT_EQ(r.started.size(), 1u);
  clock.advance(1);
  queue.pump();
  EXPECT_EQ(r.started, (std::vector<QString>{u"login"_s, u"guess"_s}));
}

// Every place taken: an address with nothing queued takes the place of the
// newest waiting job of the address holding the most, while one holds more
// than one; after that the queue is full for everyone.
TEST(HashQueue, ANewcomerTakesThePlaceOfTheBusiestAddresssNewestJob) {
  FakeClock clock;
  Recorder r;
  lobbyd::HashQueue queue(clock, 1, 3, 3);
  for (const QString& name : {u"f1"_s, u"f2"_s, u"f3"_s}) ASSERT_TRUE(queue.add(u"flood"_s, r.job(name)));
  EXPECT_FALSE(queue.add(u"flood"_s, r.job(u"f4"_s)));
  EXPECT_TRUE(queue.add(u"user"_s, r.job(u"u1"_s)));
  EXPECT_FALSE(queue.add(u"user"_s, r.job(u"u2"_s)));  // it has one queued
  EXPECT_TRUE(queue.add(u"late"_s, r.job(u"l1"_s)));
  EXPECT_FALSE(queue.add(u"third"_s, r.job(u"t1"_s)));  // nobody holds two waiting
  EXPECT_EQ(r.bumped, (std::vector<QString>{u"f3"_s, u"f2"_s}));
  EXPECT_EQ(queue.pending(), 3);
  while (!r.finish.empty() && r.started.size() < 3) {
    auto done = r.finish.back();
    r.finish.pop_back();
    done();
  }
  EXPECT_EQ(r.started, (std::vector<QString>{u"f1"_s, u"l1"_s, u"u1"_s}));
}

// Guesses waiting out the throttle do not fill the queue's places.
TEST(HashQueue, JobsWaitingForTheirTimeHoldNoPlace) {
  FakeClock clock;
  Recorder r;
  lobbyd::HashQueue queue(clock, 1, 2, 3);
  const qint64 later = clock.nowMs() + 60'000;
  ASSERT_TRUE(queue.add(u"a"_s, r.job(u"a1"_s)));
  for (int i = 0; i < 10; ++i)
    EXPECT_TRUE(queue.add(u"bot%1"_s.arg(i), r.job(u"g%1"_s.arg(i), [later] { return later; })));
  EXPECT_TRUE(queue.add(u"user"_s, r.job(u"u1"_s)));
  EXPECT_FALSE(queue.add(u"other"_s, r.job(u"o1"_s)));  // a1 runs, u1 is ready: full
  r.finish.front()();
  EXPECT_EQ(r.started, (std::vector<QString>{u"a1"_s, u"u1"_s}));
  EXPECT_EQ(queue.pending(), 11);
}

TEST(HashQueue, AGoneOwnersWaitingJobsAreDropped) {
  FakeClock clock;
  Recorder r;
  Recorder other;
  lobbyd::HashQueue queue(clock, 1, 10, 5);
  queue.add(u"a"_s, r.job(u"r1"_s));
  queue.add(u"a"_s, r.job(u"r2"_s));
  queue.add(u"a"_s, other.job(u"o1"_s));
  queue.drop(&r);
  EXPECT_EQ(queue.pending(), 2);  // r1 runs on; r2 is gone
  r.finish.front()();
  EXPECT_EQ(other.started, std::vector<QString>{u"o1"_s});
  EXPECT_EQ(r.started, std::vector<QString>{u"r1"_s});
}

TEST(Descriptors, TheConnectionLimitFitsTheDescriptorLimit) {
  const struct {
    int wanted;
    qint64 descriptors;
    int limit;
  } rows[] = {{1000, 20000, 1000}, {1000, 1024, 1024 - lobbyd::kReservedDescriptors}, {1000, -1, 1000}, {1000, 10, 1}};
  for (const auto& r : rows) EXPECT_EQ(lobbyd::FitConnections(r.wanted, r.descriptors), r.limit) << r.descriptors;
}

TEST(Log, AClientRepeatingItselfIsSummarisedPerKind) {
  QStringList lines;
  lobbyd::Log log([&lines](const QString& l) { lines.append(l.section(u' ', 2)); }, {2, 10'000});
  for (int i = 0; i < 20'002; ++i) log.fromClient(u"10.0.0.1"_s, u"denied"_s, u"denied /kick to bob"_s, 1000);
  log.fromClient(u"10.0.0.2"_s, u"denied"_s, u"denied /kick to eve"_s, 1000);
  log.fromClient(u"10.0.0.1"_s, u"login refused"_s, u"login refused for x"_s, 1000);
  log.flush(10'999);  // the window has not ended
  log.flush(11'000);
  EXPECT_EQ(lines, (QStringList{u"denied /kick to bob"_s, u"denied /kick to bob"_s, u"denied /kick to eve"_s,
                                u"login refused for x"_s,
                                u"denied from 10.0.0.1: and 20,000 more like this in the last 10 s"_s}));
}

TEST(Log, LongLinesAreCutAndControlCharactersReplaced) {
  QString line;
  lobbyd::Log log([&line](const QString& l) { line = l.section(u' ', 2); });
  log.write(u"refused \n"_s + QString(1000, u'x'));
  EXPECT_EQ(line, u"refused ?"_s + QString(391, u'x') + u"..."_s);
}

}  // namespace
