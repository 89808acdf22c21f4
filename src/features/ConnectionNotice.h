#pragma once

#include <QObject>

#include <functional>

namespace lobby {
class LobbyEvents;
}

namespace features {

// A lost connection is never silent: a lobby on screen says so in its chat
// log, in a colour of its own, and so does the status strip when it shows.
// A connection dropped while only the login window shows is found again by
// the next login and told nowhere. When the program logs in again by itself
// the notice says so instead of asking the user to, and the loss of one of
// its tries is told by the tries' own lines.
class ConnectionNotice final : public QObject {
 public:
  // `reconnecting`: whether a loss now is taken up by tries, and whether
  // one is under way.
  struct Reconnecting {
    std::function<bool()> takesUpLoss, trying;
  };
  explicit ConnectionNotice(lobby::LobbyEvents& events, Reconnecting reconnecting = {});

  static const QString& Text();
  static const QString& TryingText();
  // The notice for a loss no try takes up, told by whoever knows of it (a
  // login after a restart that did not come back).
  static void Tell(const QString& text = Text());

 private:
  void lost();

  Reconnecting reconnecting_;
};

}  // namespace features
