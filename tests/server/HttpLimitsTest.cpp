/*
 * Runs an HTTP server with small limits (8 connections, 2 from one address, 1 second of silence)
 * and checks how it refuses, cuts off and orders requests. Held or half-finished connections come
 * from Lingerer, complete requests from httpRequest, and different 127.0.0.x source addresses
 * stand for different clients. The fixture's handler appends the paths it is asked for to a list
 * that the tests read afterwards. A test has to listen first, because the system picks the port.
 */
#include "HttpGet.h"
#include "server/http/HttpServer.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A connection that says nothing, or only part of a request.
struct Lingerer {
  QTcpSocket socket;
  Lingerer(const QHostAddress& to, quint16 port, const QHostAddress& from, QByteArrayView says = {}) {
    // Binding before the connect fixes the source address, which is what the server counts places
    // by.
    socket.bind(from);
    socket.connectToHost(to, port);
    EXPECT_TRUE(socket.waitForConnected(5000));
    if (!says.isEmpty()) socket.write(says.toByteArray());
    socket.flush();
  }
  bool closedWithin(int ms) {
    return waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState || !socket.isValid(); }, ms);
  }
};

class HttpLimitsTest : public testing::Test {
 protected:
  bool listen(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost)) {
    QString error;
    const bool listening = http.listen(address, 0, &error);
    EXPECT_TRUE(listening) << error.toStdString();
    return listening;
  }
  // A result of 0 means that no complete answer header came before the connection ended or the
  // wait ran out.
  int statusFrom(const QHostAddress& from, const QHostAddress& to = QHostAddress(QHostAddress::LocalHost)) {
    return httpRequest(http.port(), "GET", "/health", to, from).status;
  }

  // Declared before the server and so destroyed after it: the handler appends here and must not
  // outlive the list.
  QList<QByteArray> asked;
  lobbyd::HttpServer http{[this](const QByteArray&, const QByteArray& path) {
                            asked.append(path);
                            return lobbyd::HttpReply{200, "text/plain", "ok\n"};
                          },
                          {"/health"},
                          {.connections = 8, .perAddress = 2, .idleSeconds = 1}};
};

// Each case holds connections open from 127.0.0.2, then asks for /health
// from each address: the address's own places are capped, the others' not.
TEST_F(HttpLimitsTest, AnAddressHoldsOnlyItsOwnPlaces) {
  ASSERT_TRUE(listen());
  const QHostAddress holder(u"127.0.0.2"_s), other(u"127.0.0.3"_s);
  const struct {
    const char* what;
    int held;
    QByteArray says;  // what each held connection sent
    int holderStatus, otherStatus;
  } cases[] = {
      {"one silent: a place left", 1, {}, 200, 200},
      {"two silent: the address is at its cap", 2, {}, 0, 200},
      {"two with half a header", 2, "GET /health HTTP/1.1\r\nHost: x", 0, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<Lingerer>> held;
    for (int i = 0; i < c.held; ++i)
      held.push_back(std::make_unique<Lingerer>(QHostAddress(QHostAddress::LocalHost), http.port(), holder, c.says));
    QThread::msleep(50);  // accepted by the server
    // With a cap of 2, one held connection leaves a place and the request gets 200. Two leave
    // none, so a third connection from the same address gets no answer and reads as 0.
    EXPECT_EQ(statusFrom(holder), c.holderStatus);
    EXPECT_EQ(statusFrom(other), c.otherStatus);
    // Destroying the sockets ends the held connections; otherwise the next case would start with
    // the address's places still taken.
    held.clear();
    // The server has let their places go before the next case.
    EXPECT_TRUE(waitUntil([&] { return statusFrom(holder) == 200 && statusFrom(holder) == 200; }, 10000));
  }
}

// Silence and a header that never ends are both cut after the idle time.
TEST_F(HttpLimitsTest, SilenceAndAnEndlessHeaderAreCutOff) {
  ASSERT_TRUE(listen());
  // The second text ends a header line but not the header, which needs a blank line, so neither
  // connection ever makes a complete request.
  for (QByteArrayView says : {QByteArrayView(), QByteArrayView("GET /health HTTP/1.1\r\nHost: a\r\n")}) {
    SCOPED_TRACE(says.toByteArray().toStdString());
    QElapsedTimer clock;
    clock.start();
    Lingerer slow(QHostAddress(QHostAddress::LocalHost), http.port(), QHostAddress(QHostAddress::LocalHost), says);
    EXPECT_TRUE(slow.closedWithin(15000));
    // The clock starts before the connect, and 900 ms is a little under the idle second to leave
    // room for coarse timers.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_TRUE(slow.socket.readAll().isEmpty());
  }
  // An unfinished request must not reach the handler.
  EXPECT_TRUE(asked.isEmpty());
}

TEST_F(HttpLimitsTest, TheIpv6AnyAddressTakesBothFamilies) {
  ASSERT_TRUE(listen(QHostAddress(QHostAddress::AnyIPv6)));
  EXPECT_EQ(http.url(), u"http://[::]:%1/"_s.arg(http.port()));
  EXPECT_EQ(statusFrom(QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHost)), 200);
  EXPECT_EQ(statusFrom(QHostAddress(QHostAddress::LocalHostIPv6), QHostAddress(QHostAddress::LocalHostIPv6)), 200);
}

TEST_F(HttpLimitsTest, TheUrlOfAnIpv4AddressHasNoBrackets) {
  ASSERT_TRUE(listen());
  EXPECT_EQ(http.url(), u"http://127.0.0.1:%1/"_s.arg(http.port()));
}

// Requests waiting for the owner's thread: the urgent path goes first.
TEST_F(HttpLimitsTest, TheHealthCheckIsAnsweredAheadOfOtherWaitingPages) {
  ASSERT_TRUE(listen());
  std::vector<std::unique_ptr<Lingerer>> waiting;
  const QHostAddress from[] = {QHostAddress(u"127.0.0.4"_s), QHostAddress(u"127.0.0.5"_s),
                               QHostAddress(u"127.0.0.6"_s)};
  for (const char* path : {"/metrics", "/metrics", "/health"}) {
    // Three connections from one address would pass the cap of 2, so each gets its own source. The
    // size is read before the push and gives 0, 1, 2.
    const QHostAddress& source = from[waiting.size()];
    waiting.push_back(std::make_unique<Lingerer>(QHostAddress(QHostAddress::LocalHost), http.port(), source,
                                                 QByteArray(QByteArray("GET ") + path + " HTTP/1.0\r\n\r\n")));
    QThread::msleep(100);  // its request thread has asked; this thread has not turned
  }
  // This wait is where the thread first turns, so the handler finds three requests queued and
  // their order shows the priority, not the arrival.
  ASSERT_TRUE(waitUntil([&] { return asked.size() == 3; }, 10000));
  EXPECT_EQ(asked, (QList<QByteArray>{"/health", "/metrics", "/metrics"}));
}

}  // namespace
