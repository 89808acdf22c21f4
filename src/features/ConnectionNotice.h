#pragma once

#include <QObject>

namespace lobby {
class LobbyEvents;
}

namespace features {

// A lost connection is never silent: a lobby on screen says so in its chat
// log, in a colour of its own, and so does the status strip when it shows.
// A connection dropped while only the login window shows is found again by
// the next login and told nowhere.
class ConnectionNotice final : public QObject {
 public:
  explicit ConnectionNotice(lobby::LobbyEvents& events);

  static const QString& Text();

 private:
  void lost();
};

}  // namespace features
