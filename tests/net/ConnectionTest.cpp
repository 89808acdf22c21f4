/*
 * Exercises connecting, loading the address and closing, against the peer that a LogicProgram
 * brings with it. The tcp functions share one socket and one receive buffer, reached through
 * LobbySocket() and Connection(), so a test builds its LogicProgram first and only then calls
 * them. The two tests of failing connections point the program at a port without a listener, one
 * on real time and one on a counter the test moves by itself.
 */
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "platform/Socket.h"
#include "support/LogicProgram.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace tcp = modClientTCP;

namespace {

// A loopback port that nothing listens on.
int deadPort() {
  QTcpServer server;
  // Port 0 lets the system pick a free port. It has to be read before close(), since a server that
  // no longer listens reports port 0.
  server.listen(QHostAddress::LocalHost, 0);
  const int port = server.serverPort();
  server.close();
  return port;
}

TEST(ConnectToServer, ConnectsToTheBuiltInServerAndReturnsAtOnceWhenConnected) {
  LogicProgram test;
  // The settings file names another server: it is shown, never used.
  test.writeFile(u"config.ini"_s, "[IPCONFIG]\r\nIP=192.0.2.1\r\nPORT=1\r\n");
  tcp::LoadServerAddress();
  ASSERT_TRUE(tcp::ConnectToServer());
  EXPECT_TRUE(test.peer.waitForClient());
  // Loading puts port 1 from the file into RemotePort; connecting has to replace it with the
  // built-in server's port.
  EXPECT_EQ(tcp::LobbySocket().RemotePort, test.peer.port());

  QElapsedTimer timer;
  timer.start();
  EXPECT_TRUE(tcp::ConnectToServer());
  EXPECT_LT(timer.elapsed(), 1000);
  test.peer.waitUntilQuiet(100);
  EXPECT_EQ(test.peer.connectionCount(), 1);
}

TEST(ConnectToServer, GivesUpAfterALittleOverThreeSecondsWhileTheProgramRuns) {
  LogicProgram test;
  test.platform().server.port = deadPort();
  int timerTicks = 0;
  QTimer other;
  // This timer fires only while the event loop runs. At 100 ms a wait of 3000 ms gives about 30
  // ticks, so the 20 asked for below leave some slack, while a wait that blocks gives none.
  QObject::connect(&other, &QTimer::timeout, [&] { ++timerTicks; });
  other.start(100);

  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(tcp::ConnectToServer());
  const qint64 elapsed = timer.elapsed();
  EXPECT_GE(elapsed, 3000);
  EXPECT_LT(elapsed, 10000);
  EXPECT_GE(timerTicks, 20);  // it yielded all along
}

TEST(ConnectToServer, TheWaitSurvivesTheTickCounterWrapping) {
  LogicProgram test({.writeConfig = true, .realTicks = false});
  test.platform().server.port = deadPort();
  // The counter starts 256 below its 32-bit wrap, so the third step of 100 carries it past zero to
  // 44, early in the wait.
  test.ticks->now = 0xFFFFFF00u;
  test.ticks->step = 100;
  EXPECT_FALSE(tcp::ConnectToServer());
  // 3000 ms in steps of 100 across the wrap: about thirty readings, not none, not forever.
  EXPECT_GE(test.ticks->reads, 31);
  EXPECT_LE(test.ticks->reads, 40);
}

TEST(LoadServerAddress, TakesTheShownAddressFromTheSettingsFile) {
  LogicProgram test;
  ASSERT_TRUE(test.connect());
  const struct {
    QByteArray ip;
    QByteArray port;
    // The port is the number the text begins with, blanks before it skipped: " 80x" gives 80. Text
    // without digits, a negative number or one above 65535 gives 0.
    int remotePort;
  } cases[] = {
      {"lobby.example", "16246", 16246},
      {"10.0.0.1", " 80x", 80},
      {"", "abc", 0},
      {"h", "70000", 0},
      {"h", "-1", 0},
      {"h", "", 0},
  };
  for (const auto& c : cases) {
    test.writeFile(u"config.ini"_s, "[IPCONFIG]\r\nIP=" + c.ip + "\r\nPORT=" + c.port + "\r\n");
    // The connection made before the loop has to outlast each load, because the next case sends
    // over it again; only the unfinished bytes are dropped.
    test.peer.send("partial"_ba);  // a message still unfinished
    ASSERT_TRUE(waitUntil([] { return tcp::Connection().PendingBytes() > 0; }, 20000));
    tcp::LoadServerAddress();
    EXPECT_EQ(tcp::LobbySocket().RemoteHost, QString::fromLatin1(c.ip));
    EXPECT_EQ(tcp::LobbySocket().RemotePort, c.remotePort) << c.port.constData();
    EXPECT_EQ(tcp::Connection().PendingBytes(), 0);
  }
}

TEST(CloseAll, CreatesNoWindowAndHidesThoseThatExist) {
  using lobby::Window;
  {
    // The inner scope ends this program before the second one is built. Here no window exists yet,
    // and closing must not create one just to hide it.
    LogicProgram test;
    tcp::CloseAll();
    EXPECT_TRUE(test.views.created.isEmpty());
  }
  LogicProgram test;
  tcp::LoadServerAddress();
  ASSERT_TRUE(tcp::ConnectToServer());
  test.views.Show(Window::Status);
  test.views.Show(Window::Lobby);
  tcp::CloseAll();
  EXPECT_FALSE(tcp::IsConnected());
  EXPECT_FALSE(test.views.shown(Window::Status));
  EXPECT_FALSE(test.views.shown(Window::Lobby));
  EXPECT_FALSE(test.views.exists(Window::NewAccount));
}

}  // namespace
