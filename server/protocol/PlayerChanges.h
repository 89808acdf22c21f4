#pragma once

#include "server/protocol/Messages.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace lobbyd {

// Who is gone from the player list `before` and who is new in `after`
// (both in index order). A player who left and came back under another
// index is both.
struct PlayerListChange {
  QStringList left;
  QList<Out::OnlineEntry> joined;  // in index order
};
PlayerListChange PlayerListDifference(const QList<Out::OnlineEntry>& before, const QList<Out::OnlineEntry>& after);

// A playerleft for each player gone, then a playerjoined for each newcomer
// in index order, so that each lands in its place; `batched` (a session
// that took playerbatch): two newcomers or more as one playersjoined.
QList<QByteArray> ChangeMessages(const PlayerListChange& change, bool batched);

inline QList<QByteArray> PlayerListChanges(const QList<Out::OnlineEntry>& before,
                                           const QList<Out::OnlineEntry>& after) {
  return ChangeMessages(PlayerListDifference(before, after), false);
}

}  // namespace lobbyd
