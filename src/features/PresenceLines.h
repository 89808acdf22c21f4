#pragma once

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class Alarm;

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

// The line, or lines, that tell of a change: one per player, or one that
// counts them when more than kMostNamed came and went.
QStringList PresenceReport(const PresenceChange& change);
constexpr int kMostNamed = 5;

// With the ShowPresence preference, chat log lines for the players who join
// or leave. The first list after a login only says who was there already, so
// it adds nothing. Changes are told at most once a second: those that come
// sooner are held and told together when the second is over, as the change
// from the list last told.
class PresenceLines final : public QObject {
 public:
  static constexpr std::uint32_t kQuietMs = 1000;

  explicit PresenceLines(lobby::LobbyEvents& events);
  ~PresenceLines() override;

 private:
  void loggedIn();
  void listReplaced(const QStringList& names);
  void tell();

  std::optional<QStringList> known_;  // none until the first list after a login
  QStringList told_;                  // the list as the log last told of it
  std::optional<std::uint32_t> toldAt_;
  std::unique_ptr<Alarm> alarm_;
};

}  // namespace features
