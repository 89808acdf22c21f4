#pragma once

#include "core/protocol/ClientMessages.h"
#include "core/protocol/Features.h"

#include <QList>

namespace lobbyd {

struct LobbyFacts;
struct Session;

// What this server offers in loginok, in this order: one row per feature
// that something here serves, as this server is set up.
QList<protocol::Feature> OfferedFeatures(const LobbyFacts& facts);

// Of what the client names, the session takes what was offered.
void TakeFeatures(const LobbyFacts& facts, Session& session, const protocol::client::Features& named);

}  // namespace lobbyd
