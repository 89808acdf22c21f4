#pragma once

#include "lobby/RequestForms.h"

#include <QMetaObject>
#include <QObject>

class Alarm;

namespace lobby {
class LobbyEvents;
}

namespace features {

// The wait before the n-th try (from 1) to log in again: 2 seconds,
// doubling, at most 60.
int ReconnectDelaySeconds(int attempt);

// With the Reconnect preference, a lost connection is followed by tries to
// log in again with this run's name and password, after growing waits, each
// noted in the chat log. The login is held here only, never written. A
// refused login ends the tries; so do the user's logging out, going back to
// the login window or quitting, all of which unload the lobby and its
// connection, and the user's own login.
class Reconnect final : public QObject {
 public:
  Reconnect(lobby::LobbyEvents& events, Alarm& alarm);
  ~Reconnect() override;

  // The user logs in by themselves: no try of ours may cut in.
  void Stop();
  bool Trying() const { return attempt_ > 0; }

 private:
  void loggedIn();
  void lost();
  void tryAgainLater();
  void logInAgain();

  Alarm& alarm_;
  lobby::Credentials login_;
  bool loggedIn_ = false;  // the connection holds a confirmed login
  int attempt_ = 0;        // the last try so far; 0 while not trying
  QMetaObject::Connection lobbyGone_;
};

}  // namespace features
