#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class Alarm;
class Ticks;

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
// from the list last told. Each change costs the players it names, not the
// whole list.
class PresenceLines final : public QObject {
 public:
  static constexpr std::uint32_t kQuietMs = 1000;

  PresenceLines(lobby::LobbyEvents& events, Ticks& ticks, std::unique_ptr<Alarm> alarm);
  ~PresenceLines() override;

 private:
  void loggedIn();
  void cameAndWent(const QStringList& joined, const QStringList& left, bool wholeList);
  void changed();
  void tell();

  bool listSeen_ = false;  // the first whole list after a login has come
  // The change since the list the log last told of: names by when they
  // came or went.
  QHash<QString, std::uint64_t> joined_, left_;
  std::uint64_t arrivals_ = 0;
  std::optional<std::uint32_t> toldAt_;
  Ticks& ticks_;
  std::unique_ptr<Alarm> alarm_;
};

}  // namespace features
