/*
 * Turns the text of one complete message into a call of the handler for its kind. HandlePacket
 * decodes the text into a general message, looks its kind up in a constant table, and calls the
 * function found there, which decodes the message again into the layout its handler takes. The
 * handler runs inside that call, so one that yields or opens a box keeps HandlePacket on the stack
 * until it is done.
 */
#include "core/protocol/Message.h"
#include "core/protocol/ServerMessages.h"
#include "net/IncomingHandlers.h"
#include "net/modClientTCP.h"

namespace modClientTCP {
namespace {

using protocol::Kind;
namespace server = protocol::server;
using Handler = void (*)(const protocol::Message&);

// A handler of one layout, given the message read into it.
template <class Layout, void (*Handle)(const Layout&)>
void decoded(const protocol::Message& message) {
  // Layout and handler are template arguments, so each pair becomes a plain function whose address
  // fits the table. A row that pairs a handler with a layout it does not take fails to compile.
  Handle(Layout::decode(message));
}

// Several kinds may share one handler, as the six chat kinds share ChatMessage, but a second row
// for the same kind would never be reached.
struct Route {
  Kind kind;
  Handler handler;
};

// What the client acts on; any other message is dropped without any effect.
constexpr Route kRoutes[] = {
    {Kind::MaxInfo, &decoded<server::MaxInfo, &incoming::MaxInfo>},
    {Kind::AlertMsg, &decoded<server::AlertMsg, &incoming::AlertMsg>},
    {Kind::PlainMsg, &decoded<server::PlainMsg, &incoming::PlainMsg>},
    {Kind::LoginOk, &decoded<server::LoginOk, &incoming::LoginOk>},
    {Kind::News, &decoded<server::News, &incoming::News>},
    {Kind::GamesList, &decoded<server::GamesList, &incoming::GamesList>},
    {Kind::InGame, &decoded<server::InGame, &incoming::InGame>},
    {Kind::PlayerStatsPacket, &decoded<server::PlayerStatsPacket, &incoming::PlayerStatsPacket>},
    {Kind::PlayerAway, &decoded<server::PlayerAway, &incoming::PlayerAway>},
    {Kind::RoomData, &decoded<server::RoomData, &incoming::RoomData>},
    {Kind::SayMsg, &decoded<server::ChatLine, &incoming::ChatMessage>},
    {Kind::BroadcastMsg, &decoded<server::ChatLine, &incoming::ChatMessage>},
    {Kind::GlobalMsg, &decoded<server::ChatLine, &incoming::ChatMessage>},
    {Kind::PlayerMsg, &decoded<server::ChatLine, &incoming::ChatMessage>},
    {Kind::MapMsg, &decoded<server::ChatLine, &incoming::ChatMessage>},
    {Kind::HistoryMsg, &decoded<server::HistoryMsg, &incoming::HistoryMsg>},
    {Kind::HistoryEnd, &decoded<server::HistoryEnd, &incoming::HistoryEnd>},
    {Kind::AdminMsg, &decoded<server::ChatLine, &incoming::ChatMessage>},
    {Kind::OnlineList, &decoded<server::OnlineList, &incoming::OnlineList>},
    {Kind::Prompt, &decoded<server::Prompt, &incoming::Prompt>},
    {Kind::BuddyList, &decoded<server::BuddyList, &incoming::BuddyList>},
    {Kind::PlayerJoined, &decoded<server::PlayerJoined, &incoming::PlayerJoined>},
    {Kind::PlayersJoined, &decoded<server::PlayersJoined, &incoming::PlayersJoined>},
    {Kind::PlayerLeft, &decoded<server::PlayerLeft, &incoming::PlayerLeft>},
    {Kind::RoomJoined, &decoded<server::RoomJoined, &incoming::RoomJoined>},
    {Kind::RoomLeft, &decoded<server::RoomLeft, &incoming::RoomLeft>},
    {Kind::RoomPlayerJoined, &decoded<server::RoomPlayerJoined, &incoming::RoomPlayerJoined>},
    {Kind::RoomPlayerLeft, &decoded<server::RoomPlayerLeft, &incoming::RoomPlayerLeft>},
    {Kind::RoomMsg, &decoded<server::RoomMsg, &incoming::RoomMsg>},
    {Kind::RoomCount, &decoded<server::RoomCount, &incoming::RoomCount>},
    {Kind::RoomClosed, &decoded<server::RoomClosed, &incoming::RoomClosed>},
    {Kind::Restarting, &decoded<server::Restarting, &incoming::Restarting>},
};

Handler findHandler(Kind kind) {
  for (const Route& route : kRoutes) {
    if (route.kind == kind) return route.handler;
  }
  // Null stands for a kind without a row, and the caller has to test for it.
  return nullptr;
}

}  // namespace

// A message of kind PlayerLeft, for example, finds the row that decodes it into server::PlayerLeft
// and ends in incoming::PlayerLeft.
void HandlePacket(const QString& message) {
  // Inside this function the local name hides the template above.
  const protocol::Message decoded = protocol::Message::decode(message);
  if (const Handler handler = findHandler(decoded.kind())) handler(decoded);
}

}  // namespace modClientTCP
