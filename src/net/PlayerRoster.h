#pragma once

#include "lobby/LobbyView.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace modClientTCP {

// The players online as the list shows them, in the server's order (by
// player index), so that a player who comes alone goes to their place.
// Joins and leaves cost a logarithm of the list each, and what a burst of
// messages did is kept for the window to follow in one go: a server that
// floods the list costs no copy of it per message.
class PlayerRoster {
 public:
  struct Entry {
    QString name;
    std::int64_t index = 0;
  };
  struct Arrival {
    QString name;
    std::optional<std::int64_t> index;
  };
  // What happened since the last burst was taken.
  struct Burst {
    // A whole new list came: the list is to be shown afresh, steps unused.
    bool replaced = false;
    QList<lobby::PlayerStep> steps;
    // Who is new and who is gone since the burst began (a whole list within
    // it: since the list before that one), in the order they came and went;
    // a player who came and went again, or went and came back, is in neither.
    QStringList joined, left;
  };

  PlayerRoster();
  ~PlayerRoster();
  PlayerRoster(const PlayerRoster&) = delete;
  PlayerRoster& operator=(const PlayerRoster&) = delete;

  // The server's order stays as sent: each entry is placed by the highest
  // index up to it, so a newcomer goes before the first entry with a higher
  // index, as it would in a list the server kept in order.
  void Replace(QList<Entry> entries);
  // The list position the newcomer took: before the first of a higher
  // index, at the end without an index. Nothing when already listed.
  std::optional<int> Join(const QString& name, std::optional<std::int64_t> index);
  // Each in turn, as separate joins would.
  void JoinAll(const QList<Arrival>& arrivals);
  // The position the player had; nothing when not listed.
  std::optional<int> Leave(const QString& name);

  int Count() const;
  QStringList Names() const;
  bool HasBurst() const { return burst_.replaced || !burst_.steps.isEmpty(); }
  Burst TakeBurst();

 private:
  struct Order;
  struct Changes;

  std::unique_ptr<Order> order_;
  std::unique_ptr<Changes> changes_;
  Burst burst_;
};

}  // namespace modClientTCP
