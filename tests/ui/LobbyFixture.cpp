/*
 * Creates the lobby, connects it to the test's peer and waits for bytes arriving there.
 */
#include "LobbyFixture.h"

#include "net/modClientTCP.h"

void LobbyTest::connectLobby() {
  lobby();
  ASSERT_TRUE(modClientTCP::ConnectToServer());
  ASSERT_TRUE(app.peer.waitForClient());
}

QByteArray LobbyTest::receivedAfterConnect(qsizetype size) {
  app.peer.waitForReceived(size, 2000);
  return app.peer.received();
}
