#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

namespace lobby {
class LobbyEvents;
}

namespace features {

// Who came and went between two online lists: the names of `now` missing
// from `before`, then those of `before` missing from `now`, each in its
// list's order.
struct PresenceChange {
  QStringList joined, left;
};
PresenceChange ComparePlayers(const QStringList& before, const QStringList& now);

// With the ShowPresence preference, a chat log line for every player who
// joins or leaves. The first list after a login only says who was there
// already, so it adds nothing.
class PresenceLines final : public QObject {
 public:
  explicit PresenceLines(lobby::LobbyEvents& events);

 private:
  void listReplaced(const QStringList& names);

  std::optional<QStringList> known_;  // none until the first list after a login
};

}  // namespace features
