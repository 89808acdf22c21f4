#pragma once

#include <QObject>

namespace lobby {
class LobbyEvents;
}

namespace features {

// After a login over a secure connection, the chat log says so, with the
// protocol the server and the client agreed on: as its first line, and once
// more after the message of the day that follows a login and replaces the
// whole log.
class SecureNotice final : public QObject {
 public:
  explicit SecureNotice(lobby::LobbyEvents& events);

 private:
  void loggedIn();
  void replaced();
  void tell();

  bool afterLogin_ = false;
};

}  // namespace features
