#include "server/app/EventLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>

namespace {

// The test process runs on the server's loop (see server_test_main.cpp).
class EpollLoop : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(lobbyd::OnOwnEventLoop()); }
  // Runs the loop until `quit` is called or `limitMs` passes; false on the limit.
  bool runFor(int limitMs) {
    QTimer limit;
    limit.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
      timedOut = true;
      loop.quit();
    });
    limit.start(limitMs);
    loop.exec();
    return !timedOut;
  }
  QEventLoop loop;
};

TEST_F(EpollLoop, TimersFireInTheOrderTheyAreDueAndAKilledOneNever) {
  QList<int> fired;
  QTimer late, early, killed, repeating;
  for (auto [timer, ms, id] : {std::tuple{&late, 60, 3}, {&early, 20, 1}, {&killed, 30, 9}, {&repeating, 10, 2}}) {
    QObject::connect(timer, &QTimer::timeout, [&fired, id] { fired.append(id); });
    timer->setSingleShot(timer != &repeating);
    timer->start(ms);
  }
  QObject::connect(&early, &QTimer::timeout, [&] { killed.stop(); });
  QObject::connect(&late, &QTimer::timeout, [&] {
    repeating.stop();
    loop.quit();
  });
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(runFor(10'000));
  EXPECT_GE(clock.elapsed(), 60);
  EXPECT_EQ(fired.first(), 2);
  EXPECT_EQ(fired.count(1), 1);
  EXPECT_FALSE(fired.contains(9));
  EXPECT_EQ(fired.last(), 3);
  // Every 10 ms until 60: a few times, however slow the machine.
  EXPECT_GE(fired.count(2), 2);
  EXPECT_LT(fired.indexOf(2), fired.indexOf(1));
}

// A handler that closes another descriptor's notifier in the same turn:
// that notifier must not be called with the event it had.
TEST_F(EpollLoop, ANotifierGoneWithinATurnIsNotCalled) {
  int first[2], second[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, first), 0);
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, second), 0);
  auto a = std::make_unique<QSocketNotifier>(first[0], QSocketNotifier::Read);
  auto b = std::make_unique<QSocketNotifier>(second[0], QSocketNotifier::Read);
  int calls = 0;
  const auto take = [&](int fd, std::unique_ptr<QSocketNotifier>& other) {
    char byte = 0;
    ASSERT_EQ(::read(fd, &byte, 1), 1);
    ++calls;
    other.reset();
    loop.quit();
  };
  QObject::connect(a.get(), &QSocketNotifier::activated, [&] { take(first[0], b); });
  QObject::connect(b.get(), &QSocketNotifier::activated, [&] { take(second[0], a); });
  ASSERT_EQ(::write(first[1], "x", 1), 1);
  ASSERT_EQ(::write(second[1], "x", 1), 1);
  ASSERT_TRUE(runFor(10'000));
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 1);
  a.reset();
  b.reset();
  for (int fd : {first[0], first[1], second[0], second[1]}) ::close(fd);
}

// Written, read, turned off: a write notifier fires while there is room,
// and a read notifier turned off stays quiet with data waiting.
TEST_F(EpollLoop, NotifiersFireOnlyWhileOn) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  QSocketNotifier reader(pair[0], QSocketNotifier::Read), writer(pair[1], QSocketNotifier::Write);
  int reads = 0;
  QObject::connect(&writer, &QSocketNotifier::activated, [&] {
    writer.setEnabled(false);
    ASSERT_EQ(::write(pair[1], "x", 1), 1);
  });
  QObject::connect(&reader, &QSocketNotifier::activated, [&] {
    ++reads;
    reader.setEnabled(false);
    loop.quit();
  });
  ASSERT_TRUE(runFor(10'000));
  EXPECT_FALSE(runFor(50));  // the byte is still unread
  EXPECT_EQ(reads, 1);
  ::close(pair[0]);
  ::close(pair[1]);
}

// Another thread's posted call wakes a loop that has nothing else to wait for.
TEST_F(EpollLoop, AnotherThreadsPostWakesTheLoop) {
  QElapsedTimer clock;
  clock.start();
  std::thread poster([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    QMetaObject::invokeMethod(&loop, [this] { loop.quit(); }, Qt::QueuedConnection);
  });
  const bool woken = runFor(20'000);
  poster.join();
  EXPECT_TRUE(woken);
  EXPECT_GE(clock.elapsed(), 30);
}

// A nested loop inside a timer's handler does not fire that timer again.
TEST_F(EpollLoop, ATimerIsNotFiredAgainFromWithinItsOwnHandler) {
  QTimer timer;
  timer.setInterval(0);
  int depth = 0, deepest = 0, calls = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++calls;
    deepest = std::max(deepest, ++depth);
    if (calls == 1) {
      QEventLoop inner;
      QTimer::singleShot(30, &inner, &QEventLoop::quit);
      inner.exec();
    }
    --depth;
    if (calls == 2) loop.quit();
  });
  timer.start();
  ASSERT_TRUE(runFor(10'000));
  EXPECT_EQ(deepest, 1);
}

}  // namespace
