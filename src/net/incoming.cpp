/*
 * Decodes a received message and passes it to the handler that the route table names for its kind.
 * HandlePacket is the way in, and the table is where kinds and handlers meet, so a further kind
 * takes effect only once it has a row there.
 */
#include "core/protocol/Message.h"
#include "net/incoming_handlers.h"
#include "net/modClientTCP.h"

namespace modClientTCP {
namespace {

using protocol::Kind;
using Handler = void (*)(const protocol::Message&);

struct Route {
  Kind kind;
  Handler handler;
};

// What the client acts on; any other message is dropped without any effect.
constexpr Route kRoutes[] = {
    {Kind::MaxInfo, &incoming::MaxInfo},
    {Kind::AlertMsg, &incoming::AlertMsg},
    {Kind::PlainMsg, &incoming::PlainMsg},
    {Kind::LoginOk, &incoming::LoginOk},
    {Kind::News, &incoming::News},
    {Kind::GamesList, &incoming::GamesList},
    {Kind::InGame, &incoming::InGame},
    {Kind::PlayerStatsPacket, &incoming::PlayerStatsPacket},
    {Kind::PlayerAway, &incoming::PlayerAway},
    {Kind::RoomData, &incoming::RoomData},
    {Kind::SayMsg, &incoming::ChatMessage},
    {Kind::BroadcastMsg, &incoming::ChatMessage},
    {Kind::GlobalMsg, &incoming::ChatMessage},
    {Kind::PlayerMsg, &incoming::ChatMessage},
    {Kind::MapMsg, &incoming::ChatMessage},
    {Kind::AdminMsg, &incoming::ChatMessage},
    {Kind::OnlineList, &incoming::OnlineList},
    {Kind::Prompt, &incoming::Prompt},
    {Kind::BuddyList, &incoming::BuddyList},
    {Kind::PlayerJoined, &incoming::PlayerJoined},
    {Kind::PlayerLeft, &incoming::PlayerLeft},
};

Handler findHandler(Kind kind) {
  // Searched in table order, so the first row of a kind wins and a second row for the same kind
  // would never be reached.
  for (const Route& route : kRoutes) {
    if (route.kind == kind) return route.handler;
  }
  return nullptr;
}

}  // namespace

void HandlePacket(const QString& message) {
  const protocol::Message decoded = protocol::Message::Decode(message);
  // The decoded message lives until the handler returns. A handler that opens a modal box can nest
  // another HandlePacket, which then works on a message of its own.
  if (const Handler handler = findHandler(decoded.kind())) handler(decoded);
}

}  // namespace modClientTCP
