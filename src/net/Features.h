#pragma once

#include "core/protocol/ClientMessages.h"

#include <QList>

namespace modClientTCP {

// What this client takes of what loginok offered, in the order of its own
// table, each once; empty when it takes nothing.
protocol::client::Features FeaturesToTake(const QList<protocol::Feature>& offered);

}  // namespace modClientTCP
