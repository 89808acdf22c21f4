#pragma once

#include <QObject>

namespace lobby {
class LobbyEvents;
}

namespace features {

// After a login over a secure connection, the chat log's first line says
// so, with the protocol the server and the client agreed on.
class SecureNotice final : public QObject {
 public:
  explicit SecureNotice(lobby::LobbyEvents& events);

 private:
  void loggedIn();
};

}  // namespace features
