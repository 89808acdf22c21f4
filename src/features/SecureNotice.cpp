#include "features/SecureNotice.h"

#include "features/NoticeLines.h"
#include "lobby/LobbyEvents.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "platform/Socket.h"

#include <utility>

namespace features {

SecureNotice::SecureNotice(lobby::LobbyEvents& events) {
  connect(&events, &lobby::LobbyEvents::LoginConfirmed, this, &SecureNotice::loggedIn);
  connect(&events, &lobby::LobbyEvents::ChatReplaced, this, &SecureNotice::replaced);
}

void SecureNotice::loggedIn() {
  afterLogin_ = true;
  tell();
}

// Only the news that comes with the login: a later one the staff set
// leaves the log as the server sent it.
void SecureNotice::replaced() {
  if (std::exchange(afterLogin_, false)) tell();
}

void SecureNotice::tell() {
  modClientTCP::LobbyConnection* connection = modClientTCP::ExistingConnection();
  if (!connection || !connection->IsConnected()) return;
  const Socket::SecureAttempt attempt = connection->LobbySocket().LastSecureAttempt();
  if (attempt.outcome != Socket::SecureAttempt::Outcome::Secure) return;
  AddNotice(QStringLiteral("Secure connection (%1)").arg(attempt.protocol));
}

}  // namespace features
