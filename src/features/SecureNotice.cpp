#include "features/SecureNotice.h"

#include "features/NoticeLines.h"
#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "net/LobbyConnection.h"
#include "platform/Socket.h"

namespace features {

SecureNotice::SecureNotice(lobby::LobbyEvents& events) {
  connect(&events, &lobby::LobbyEvents::LoginConfirmed, this, &SecureNotice::loggedIn);
}

void SecureNotice::loggedIn() {
  modClientTCP::LobbyConnection* connection = lobby::LobbyWindow().ExistingConnection();
  if (!connection || !connection->IsConnected()) return;
  const Socket::SecureAttempt attempt = connection->socket().LastSecureAttempt();
  if (attempt.outcome != Socket::SecureAttempt::Outcome::Secure) return;
  AddNotice(QStringLiteral("Secure connection (%1)").arg(attempt.protocol));
}

}  // namespace features
