/*
 * Frames and reads the restart notice. Seconds that fail the strict reading stay empty, while the
 * token is kept as received.
 */
#include "core/protocol/RestartMessages.h"

#include "core/Numbers.h"
#include "core/protocol/Layout.h"

namespace protocol::server {

QString Restarting::encode() const { return FromServer(Kind::Restarting, {NumberField(seconds), token}); }
Restarting Restarting::decode(const Message& m) { return {Numbers::StrictLong(m[1]), m[2]}; }

}  // namespace protocol::server
