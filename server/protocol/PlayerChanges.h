#pragma once

#include "server/protocol/Messages.h"

#include <QByteArray>
#include <QList>

namespace lobbyd {

// What turns the player list `before` into `after` (both in index order):
// a playerleft for each player gone, then a playerjoined for each newcomer
// in index order, so that each lands in its place. A player who left and
// came back under another index is both.
QList<QByteArray> PlayerListChanges(const QList<Out::OnlineEntry>& before, const QList<Out::OnlineEntry>& after);

}  // namespace lobbyd
