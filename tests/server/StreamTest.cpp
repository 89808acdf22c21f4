#include "LobbyFixture.h"
#include "server/net/Listener.h"
#include "server/net/Stream.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// A DescriptorStream on the accepted end of a loopback connection, a Qt
// socket on the other.
struct StreamPair {
  lobbyd::Listener listener;
  QTcpSocket peer;
  std::unique_ptr<lobbyd::DescriptorStream> stream;
  bool lost = false;

  StreamPair() {
    QString error;
    listener.listen(QHostAddress::LocalHost, 0, 8, &error);
    QObject::connect(&listener, &lobbyd::Listener::accepted, [this](qintptr fd) {
      stream = std::make_unique<lobbyd::DescriptorStream>(int(fd));
      QObject::connect(stream.get(), &lobbyd::Stream::disconnected, [this] { lost = true; });
    });
    peer.connectToHost(QHostAddress::LocalHost, listener.port());
    pumpUntil([this] { return stream && peer.state() == QAbstractSocket::ConnectedState; });
  }

  QByteArray readAll() {
    QByteArray got;
    while (stream->bytesAvailable() > 0) got += stream->read(4096);
    return got;
  }
};

QByteArray Pattern(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = char('a' + (i * 7 + i / 4093) % 26);
  return bytes;
}

TEST(DescriptorStream, KnowsItsPeer) {
  StreamPair pair;
  ASSERT_TRUE(pair.stream);
  EXPECT_EQ(pair.stream->peerAddress(), QHostAddress(QHostAddress::LocalHost));
  EXPECT_EQ(pair.stream->peerPort(), pair.peer.localPort());
  EXPECT_TRUE(pair.stream->connected());
}

// Far more than the kernel takes at once, sent while the peer does not read:
// it arrives whole and in order, and the stream lets its hold go after.
TEST(DescriptorStream, WhatTheKernelCannotTakeYetArrivesWholeAndIsThenLetGo) {
  StreamPair pair;
  ASSERT_TRUE(pair.stream);
  const QByteArray first = Pattern(6 * 1024 * 1024), second = Pattern(1000) + "end";
  pair.stream->write(first);
  pair.stream->write(second);
  EXPECT_GT(pair.stream->bytesToWrite(), 0);
  QByteArray received;
  ASSERT_TRUE(pumpUntil([&] {
    received += pair.peer.readAll();
    return received.size() >= first.size() + second.size();
  }));
  EXPECT_TRUE(received == first + second);
  EXPECT_EQ(pair.stream->bytesToWrite(), 0);
  EXPECT_EQ(pair.stream->heldBytes(), 0);
}

// Queued behind what the kernel could not take yet, a message that goes to
// many streams is held, not copied into each one's buffer.
TEST(DescriptorStream, WhatWaitsIsHeldAsWrittenNotCopied) {
  StreamPair pair;
  ASSERT_TRUE(pair.stream);
  const QByteArray first = Pattern(6 * 1024 * 1024), list = Pattern(200 * 1024);
  pair.stream->write(first);
  QCoreApplication::processEvents();  // the kernel takes what it can
  ASSERT_GT(pair.stream->bytesToWrite(), 0);
  pair.stream->write(list);
  pair.stream->write("a line\xED");
  EXPECT_FALSE(list.isDetached());
  QByteArray received;
  ASSERT_TRUE(pumpUntil([&] {
    received += pair.peer.readAll();
    return received.size() >= first.size() + list.size() + 7;
  }));
  EXPECT_TRUE(received == first + list + "a line\xED");
  EXPECT_TRUE(list.isDetached());
}

// Held until the turn of the event loop ends, then sent together.
TEST(DescriptorStream, WhatOneTurnWritesGoesOutTogether) {
  StreamPair pair;
  ASSERT_TRUE(pair.stream);
  for (const char* line : {"one\xED", "two\xED", "three\xED"}) pair.stream->write(line);
  EXPECT_EQ(pair.stream->bytesToWrite(), 14);
  QByteArray received;
  ASSERT_TRUE(pumpUntil([&] {
    received += pair.peer.readAll();
    return received.size() >= 14;
  }));
  EXPECT_EQ(received, "one\xEDtwo\xEDthree\xED");
  EXPECT_EQ(pair.stream->heldBytes(), 0);
}

TEST(DescriptorStream, ClosingAfterSendingDeliversEverythingFirst) {
  StreamPair pair;
  ASSERT_TRUE(pair.stream);
  const QByteArray bytes = Pattern(4 * 1024 * 1024);
  pair.stream->write(bytes);
  pair.stream->disconnectFromHost();
  QByteArray received;
  ASSERT_TRUE(pumpUntil([&] {
    received += pair.peer.readAll();
    return pair.peer.state() == QAbstractSocket::UnconnectedState;
  }));
  received += pair.peer.readAll();
  EXPECT_TRUE(received == bytes);
  EXPECT_FALSE(pair.stream->connected());
  EXPECT_TRUE(pumpUntil([&] { return pair.lost; }));
}

// The peer's last words before it hangs up are read before the loss is told.
TEST(DescriptorStream, ReadsWhatCameBeforeThePeerHungUp) {
  for (const QByteArray& last : {QByteArray(), QByteArray("create\0name\0\xED", 13), Pattern(200 * 1024)}) {
    StreamPair pair;
    ASSERT_TRUE(pair.stream);
    QByteArray received;
    QObject::connect(pair.stream.get(), &lobbyd::Stream::readyRead, [&] { received += pair.readAll(); });
    pair.peer.write(last);
    pair.peer.disconnectFromHost();
    ASSERT_TRUE(pumpUntil([&] { return pair.lost; })) << last.size();
    received += pair.readAll();
    EXPECT_TRUE(received == last) << received.size() << " of " << last.size();
    EXPECT_FALSE(pair.stream->connected());
  }
}

TEST(DescriptorStream, AnAbortDropsWhatWasQueued) {
  StreamPair pair;
  ASSERT_TRUE(pair.stream);
  pair.stream->write(Pattern(6 * 1024 * 1024));
  pair.stream->abort();
  EXPECT_FALSE(pair.stream->connected());
  EXPECT_EQ(pair.stream->bytesToWrite(), 0);
  pair.stream->write("more");  // nothing to write to: ignored
  EXPECT_TRUE(pumpUntil([&] { return pair.peer.state() == QAbstractSocket::UnconnectedState; }));
}

// More streams than one slice flushes: the loop turns between slices, and
// what is written meanwhile to a stream still waiting goes out with what it
// had, in order, without waiting its turn again.
TEST(Outbox, FlushesASliceAtATimeAndWhatComesMeanwhileJoinsTheWaiting) {
  constexpr int kStreams = lobbyd::Outbox::kStreamsPerSlice + 40;
  lobbyd::Listener listener;
  QString error;
  ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0, kStreams, &error));
  std::vector<std::unique_ptr<lobbyd::DescriptorStream>> streams;
  QObject::connect(&listener, &lobbyd::Listener::accepted,
                   [&](qintptr fd) { streams.push_back(std::make_unique<lobbyd::DescriptorStream>(int(fd))); });
  std::vector<std::unique_ptr<QTcpSocket>> peers;
  for (int i = 0; i < kStreams; ++i) {
    peers.push_back(std::make_unique<QTcpSocket>());
    peers.back()->connectToHost(QHostAddress::LocalHost, listener.port());
  }
  ASSERT_TRUE(pumpUntil([&] { return int(streams.size()) == kStreams; }));
  lobbyd::Outbox& outbox = lobbyd::Outbox::here();
  ASSERT_EQ(outbox.waiting(), 0);
  for (auto& s : streams) s->write("a");
  EXPECT_EQ(outbox.waiting(), kStreams);
  QCoreApplication::processEvents();
  EXPECT_EQ(outbox.waiting(), kStreams - lobbyd::Outbox::kStreamsPerSlice);
  for (auto& s : streams) s->write("b");
  // The first slice's streams wait again, behind those that never stopped.
  EXPECT_EQ(outbox.waiting(), kStreams);
  EXPECT_EQ(streams.back()->bytesToWrite(), 2);
  // Accepted in whatever order: each peer is matched by its port.
  std::map<quint16, QByteArray> received;
  ASSERT_TRUE(pumpUntil([&] {
    int whole = 0;
    for (auto& p : peers) whole += (received[p->localPort()] += p->readAll()).size() == 2 ? 1 : 0;
    return whole == kStreams;
  }));
  for (const auto& [port, bytes] : received) EXPECT_EQ(bytes, "ab") << port;
  EXPECT_EQ(outbox.waiting(), 0);
}

// A stream that goes while its output waits leaves the outbox with it.
TEST(Outbox, AStreamDestroyedWhileWaitingIsPassedOver) {
  StreamPair pair;
  ASSERT_TRUE(pair.stream);
  pair.stream->write("gone");
  EXPECT_EQ(lobbyd::Outbox::here().waiting(), 1);
  pair.stream.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(lobbyd::Outbox::here().waiting(), 0);
}

}  // namespace
