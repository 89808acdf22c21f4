#pragma once

#include "lobby/LoginOrigin.h"
#include "lobby/RequestForms.h"

#include <QMetaObject>
#include <QObject>

#include <cstdint>
#include <functional>

class Alarm;
class Ticks;

namespace lobby {
class LobbyEvents;
}

namespace features {

// The wait before the n-th try (from 1) to log in again: 2 seconds,
// doubling, at most 60.
int ReconnectDelaySeconds(int attempt);

// With the Reconnect preference, a lost connection is followed by tries to
// log in again with this run's name and password, after growing waits, each
// try noted in the chat log once with the wait it waits. A try connects,
// sends the login and waits for the server's confirmation at most
// kLoginTimeoutMs from the connect; a connect or a login that does not come
// in time is closed and the next try waits. The waits start over only after
// a login has held for kSteadyLoginMs. The login is held here only, never
// written. A refused login ends the tries; so do the user's logging out,
// going back to the login window or quitting, all of which unload the lobby
// and its connection, and the user's own login.
class Reconnect final : public QObject {
 public:
  static constexpr int kLoginTimeoutMs = 15000;
  static constexpr std::uint32_t kSteadyLoginMs = 60000;
  static constexpr int kMostJitterMs = 750;

  // `jitter` gives 0 to kMostJitterMs milliseconds to add to a wait, so that
  // clients dropped together do not all come back at once; a random number
  // unless a test gives its own.
  Reconnect(lobby::LobbyEvents& events, Alarm& alarm, Ticks& ticks, std::function<int()> jitter = {});
  ~Reconnect() override;

  // The user logs in by themselves: no try of ours may cut in.
  void Stop();
  // Between a lost connection and the login that takes it up again.
  bool Trying() const { return phase_ != Phase::Idle; }
  // A try's connection is there but its login is not confirmed: nothing
  // typed may go out on it.
  bool AwaitingLogin() const { return phase_ == Phase::LoggingIn; }
  // Whether a loss of the lobby's connection now is taken up by tries
  // (the preference, and a login that held, or a try under way).
  bool TakesUpLoss() const;

 private:
  enum class Phase { Idle, Waiting, Connecting, LoggingIn };

  void loggedIn(std::int32_t localPlayerIndex, lobby::LoginOrigin origin);
  void lost();
  void tryAgainLater();
  void logInAgain();
  void socketChanged();
  void closeTry();
  void watchSocket(bool on);

  Alarm& alarm_;
  Ticks& ticks_;
  std::function<int()> jitter_;
  lobby::Credentials login_;
  bool loggedIn_ = false;  // the connection holds a confirmed login
  std::uint32_t loggedInAt_ = 0;
  Phase phase_ = Phase::Idle;
  int attempt_ = 0;  // tries since the waits last started over
  QMetaObject::Connection lobbyGone_, socketWatch_;
};

}  // namespace features
