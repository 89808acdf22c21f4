#pragma once

#include "core/protocol/ClientMessages.h"
#include "core/protocol/Features.h"

#include <QList>

namespace lobbyd {

struct Session;

// What this server offers in loginok, in this order: one row per feature
// that something here serves.
const QList<protocol::Feature>& OfferedFeatures();

// Of what the client names, the session takes what was offered.
void TakeFeatures(Session& session, const protocol::client::Features& named);

}  // namespace lobbyd
