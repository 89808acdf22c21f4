/*
 * Follows bytes from the peer's socket to the message handler: they are cut at each 0xED, handed
 * over in order, and handled nested when a handler lets the event loop run. The program under test
 * gets a callback that records messages, so the lobby does not act on them. As delivery depends on
 * the event loop, the tests wait before they compare. Further tests cover a connection that ends
 * in mid-message, the size bound of a message and the slices of a flood.
 */
#include "core/Ansi.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "platform/Socket.h"
#include "platform/Yield.h"
#include "support/LogicProgram.h"

#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
namespace tcp = modClientTCP;

namespace {

// A connected program whose complete messages are recorded instead of handled.
class Receive : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(test.connect()); }

  bool waitForHandled(qsizetype count) {
    return waitUntil([&] { return handled.size() >= count; });
  }
  // Lets the client take in everything in flight, then reports what it handled.
  QStringList settle() {
    test.peer.waitUntilQuiet();
    waitUntil([] { return false; }, 100);
    return handled;
  }

  QStringList handled;
  std::function<void(const QString&)> onMessage;
  // Declared last because its callback uses the two members above: they must exist before the
  // program does and outlive it. A message is recorded before onMessage runs, so a handler finds
  // its own message in the list.
  LogicProgram test{{}, [this](const QString& message) {
                      handled << message;
                      if (onMessage) onMessage(message);
                    }};
};

QString text(const QByteArray& bytes) { return Ansi::Decode(bytes); }

TEST_F(Receive, CutsArrivalsIntoMessagesInOrder) {
  const struct {
    const char* what;
    QList<QByteArray> pieces;
    // What the handler gets: the end byte is cut off, the zero after each field stays.
    QList<QByteArray> messages;
  } cases[] = {
      {"two in one arrival",
       {"a\0"
        "1\0\xED"
        "b\0"
        "2\0\xED"_ba},
       {"a\0"
        "1\0"_ba,
        "b\0"
        "2\0"_ba}},
      {"three pieces", {"say"_ba, "msg\0h"_ba, "i\0\xED"_ba}, {"saymsg\0hi\0"_ba}},
      {"empty messages are dropped", {"\xED"_ba, "\xED\xED"_ba, "x\xED\xED"_ba}, {"x"_ba}},
      {"a keyword alone", {"news\xED"_ba}, {"news"_ba}},
      {"the letter U+00ED ends a message early",
       {"saymsg\0caf\xED au lait\0\xED"_ba},
       {"saymsg\0caf"_ba, " au lait\0"_ba}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    handled.clear();
    for (const QByteArray& piece : c.pieces) {
      test.peer.send(piece);
      // Settling after each piece keeps TCP from joining it to the next, so "msg\0h" really
      // arrives by itself.
      settle();
    }
    QStringList expected;
    for (const QByteArray& message : c.messages) expected << text(message);
    EXPECT_EQ(handled, expected);
    EXPECT_EQ(tcp::Connection().PendingBytes(), 0);
  }
}

// Lost or closed by us, the connection's unfinished message goes with it;
// the next connection's messages come as its server sent them.
TEST_F(Receive, AnUnfinishedMessageEndsWithItsConnection) {
  const struct {
    const char* what;
    std::function<void()> end;
  } cases[] = {
      {"lost", [&] { test.peer.disconnectClient(); }},
      {"closed", [] { tcp::Connection().Close(); }},
  };
  int connections = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    handled.clear();
    // Nine bytes without an end byte. If they outlived the connection, the next message would
    // arrive as "news\0halfsaymsg\0hi\0".
    test.peer.send("news\0half"_ba);
    settle();
    ASSERT_GT(tcp::Connection().PendingBytes(), 0);
    c.end();
    ASSERT_TRUE(waitUntil([] { return !tcp::IsConnected(); }));
    EXPECT_EQ(tcp::Connection().PendingBytes(), 0);
    ASSERT_TRUE(tcp::ConnectToServer());
    ++connections;
    // Waits until the peer holds the new client, so that the bytes below go to it and not to the
    // connection that just ended.
    ASSERT_TRUE(waitUntil([&] { return test.peer.connectionCount() == connections && test.peer.hasClient(); }));
    test.peer.send("saymsg\0hi\0\xED"_ba);
    ASSERT_TRUE(waitForHandled(1));
    EXPECT_EQ(handled, QStringList{text("saymsg\0hi\0"_ba)});
  }
}

TEST_F(Receive, MessagesArrivingWhileAHandlerYieldsAreHandledInsideItInOrder) {
  QStringList order;
  onMessage = [&](const QString& message) {
    order << u"begin "_s + message;
    if (message == u"first"_s) {
      test.peer.send(
          "second\xED"
          "third\xED"_ba);
      // As a modal box would: the event loop runs until the rest has come.
      for (int i = 0; i < 2000 && !handled.contains(u"third"_s); ++i) {
        Yield();
        QThread::msleep(1);
      }
    }
    order << u"end "_s + message;
  };
  test.peer.send("first\xED"_ba);
  ASSERT_TRUE(waitForHandled(3));
  EXPECT_EQ(order, (QStringList{u"begin first"_s, u"begin second"_s, u"end second"_s, u"begin third"_s, u"end third"_s,
                                u"end first"_s}));
  // After everything has settled there are still three, so no message was handled again by the
  // outer run.
  EXPECT_EQ(settle().size(), 3);
}

TEST_F(Receive, AFloodOfHandlersThatYieldStaysBoundedAndLosesNothing) {
  int deepest = 0;
  onMessage = [&](const QString&) {
    deepest = std::max(deepest, tcp::Connection().ReceiveDepth());
    // Each yield lets more of the flood in while this handler is still running, which is what
    // makes the calls nest.
    for (int i = 0; i < 3; ++i) Yield();
  };
  QByteArray flood;
  QStringList expected;
  for (int i = 0; i < 2000; ++i) {
    flood += "alertmsg\0"_ba + QByteArray::number(i) + "\0\xED"_ba;
    expected << u"alertmsg\0"_s + QString::number(i) + u"\0"_s;
  }
  // Pieces of 97 bytes cut the messages at shifting places. The first messages are 12 bytes long,
  // so the first piece holds eight of them and one byte of the ninth.
  for (qsizetype at = 0; at < flood.size(); at += 97) test.peer.send(flood.mid(at, 97));
  ASSERT_TRUE(waitForHandled(expected.size()));
  // The order holds in spite of the nesting, because a message is recorded before its handler
  // yields.
  EXPECT_EQ(handled, expected);
  EXPECT_LE(deepest, 8);
  EXPECT_GT(deepest, 1);  // the handlers really nested
}

TEST_F(Receive, AServerThatNeverEndsItsMessageLosesItsConnection) {
  test.peer.send("saymsg\0ok\0\xED"_ba);
  const QByteArray endless(4 * 1024 * 1024 + 1, 'x');
  test.peer.send(endless);
  ASSERT_TRUE(waitUntil([] { return !tcp::IsConnected(); }, 20000));
  // The complete message sent ahead of the endless one is still handled.
  EXPECT_EQ(handled, QStringList{text("saymsg\0ok\0"_ba)});
  EXPECT_LT(tcp::Connection().PendingBytes(), 4 * 1024 * 1024);
}

TEST_F(Receive, JustBelowTheBoundAMessageStillArrivesWhole) {
  // 7 bytes, then 4 MiB less 16, then 2 more: 7 bytes short of 4 MiB in all.
  const QByteArray big = "saymsg\0"_ba + QByteArray(4 * 1024 * 1024 - 16, 'y') + "\0\xED"_ba;
  test.peer.send(big);
  ASSERT_TRUE(waitForHandled(1));
  EXPECT_TRUE(tcp::IsConnected());
  // One less for the end byte; each remaining byte decodes to one character.
  EXPECT_EQ(handled.first().size(), big.size() - 1);
}

}  // namespace

namespace {

// A flood is handled in slices of at least 256 messages and about 25 ms: the
// event loop turns between them (here: a call queued by the first handler),
// and nothing is lost or reordered.
TEST(ReceiveSlices, TheEventLoopTurnsBetweenSlicesOfAFlood) {
  QStringList seen;
  // The callback needs the program's clock but is made before the program exists, so it goes
  // through this pointer, which must be set before connect() lets messages in.
  LogicProgram* program = nullptr;
  LogicProgram test{{.realTicks = false}, [&](const QString& message) {
                      seen << message;
                      // At this pace 25 ms are over after 25 messages, so it is the count of 256
                      // that decides where the first slice ends.
                      program->ticks->now += 1;  // each message takes a millisecond
                      // The queued call runs only once the event loop turns, so the place of
                      // "turn" in the list shows where the first slice ended.
                      if (seen.size() == 1) QTimer::singleShot(0, [&seen] { seen << u"turn"_s; });
                    }};
  program = &test;
  ASSERT_TRUE(test.connect());
  QByteArray flood;
  QStringList expected;
  for (int i = 1; i <= 600; ++i) {
    flood += "m" + QByteArray::number(i) + '\xED';
    expected << u"m%1"_s.arg(i);
  }
  expected.insert(256, u"turn"_s);  // 256 messages and 256 ms: the first slice is over
  test.peer.send(flood);
  ASSERT_TRUE(waitUntil([&] { return seen.size() == expected.size(); }));
  EXPECT_EQ(seen, expected);
}

}  // namespace
