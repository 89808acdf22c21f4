/*
 * Turns one received text message into a call of the handler for its kind. HandlePacket decodes
 * the text, findHandler looks its kind up in kRoutes, and the Decoded instance found there reads
 * the message into its layout before calling the handler. The table is constant and nothing is
 * kept here between messages, so any lasting effect comes from the handler.
 */
#include "core/protocol/Message.h"
#include "core/protocol/ServerMessages.h"
#include "net/incoming_handlers.h"
#include "net/modClientTCP.h"

namespace modClientTCP {
namespace {

using protocol::Kind;
namespace server = protocol::server;
using Handler = void (*)(const protocol::Message&);

// A handler of one layout, given the message read into it.
template <class Layout, void (*Handle)(const Layout&)>
void Decoded(const protocol::Message& message) {
  // The layout may be a temporary that ends with this statement, so a handler must copy whatever
  // it needs later.
  Handle(Layout::decode(message));
}

struct Route {
  Kind kind;
  // Layout and handler are template arguments of Decoded, so every pairing becomes a plain
  // function of this one pointer type, and a handler that cannot take its layout fails to compile.
  Handler handler;
};

// What the client acts on; any other message is dropped without any effect.
constexpr Route kRoutes[] = {
    {Kind::MaxInfo, &Decoded<server::MaxInfo, &incoming::MaxInfo>},
    {Kind::AlertMsg, &Decoded<server::AlertMsg, &incoming::AlertMsg>},
    {Kind::PlainMsg, &Decoded<server::PlainMsg, &incoming::PlainMsg>},
    {Kind::LoginOk, &Decoded<server::LoginOk, &incoming::LoginOk>},
    {Kind::News, &Decoded<server::News, &incoming::News>},
    {Kind::GamesList, &Decoded<server::GamesList, &incoming::GamesList>},
    {Kind::InGame, &Decoded<server::InGame, &incoming::InGame>},
    {Kind::PlayerStatsPacket, &Decoded<server::PlayerStatsPacket, &incoming::PlayerStatsPacket>},
    {Kind::PlayerAway, &Decoded<server::PlayerAway, &incoming::PlayerAway>},
    {Kind::RoomData, &Decoded<server::RoomData, &incoming::RoomData>},
    {Kind::SayMsg, &Decoded<server::ChatLine, &incoming::ChatMessage>},
    {Kind::BroadcastMsg, &Decoded<server::ChatLine, &incoming::ChatMessage>},
    {Kind::GlobalMsg, &Decoded<server::ChatLine, &incoming::ChatMessage>},
    {Kind::PlayerMsg, &Decoded<server::ChatLine, &incoming::ChatMessage>},
    {Kind::MapMsg, &Decoded<server::ChatLine, &incoming::ChatMessage>},
    {Kind::HistoryMsg, &Decoded<server::HistoryMsg, &incoming::HistoryMsg>},
    {Kind::HistoryEnd, &Decoded<server::HistoryEnd, &incoming::HistoryEnd>},
    {Kind::AdminMsg, &Decoded<server::ChatLine, &incoming::ChatMessage>},
    {Kind::OnlineList, &Decoded<server::OnlineList, &incoming::OnlineList>},
    {Kind::Prompt, &Decoded<server::Prompt, &incoming::Prompt>},
    {Kind::BuddyList, &Decoded<server::BuddyList, &incoming::BuddyList>},
    {Kind::PlayerJoined, &Decoded<server::PlayerJoined, &incoming::PlayerJoined>},
    {Kind::PlayersJoined, &Decoded<server::PlayersJoined, &incoming::PlayersJoined>},
    {Kind::PlayerLeft, &Decoded<server::PlayerLeft, &incoming::PlayerLeft>},
    {Kind::RoomJoined, &Decoded<server::RoomJoined, &incoming::RoomJoined>},
    {Kind::RoomLeft, &Decoded<server::RoomLeft, &incoming::RoomLeft>},
    {Kind::RoomPlayerJoined, &Decoded<server::RoomPlayerJoined, &incoming::RoomPlayerJoined>},
    {Kind::RoomPlayerLeft, &Decoded<server::RoomPlayerLeft, &incoming::RoomPlayerLeft>},
    {Kind::RoomMsg, &Decoded<server::RoomMsg, &incoming::RoomMsg>},
    {Kind::RoomCount, &Decoded<server::RoomCount, &incoming::RoomCount>},
    {Kind::RoomClosed, &Decoded<server::RoomClosed, &incoming::RoomClosed>},
    {Kind::Restarting, &Decoded<server::Restarting, &incoming::Restarting>},
};

Handler findHandler(Kind kind) {
  for (const Route& route : kRoutes) {
    // The first match wins, so a second row for the same kind would never be reached. Several
    // kinds may share a handler: SayMsg and MapMsg both lead to ChatMessage.
    if (route.kind == kind) return route.handler;
  }
  // A kind without a row gives null, which the caller must test before calling.
  return nullptr;
}

}  // namespace

void HandlePacket(const QString& message) {
  const protocol::Message decoded = protocol::Message::decode(message);
  // The handler runs inside this call, so one that opens a message box, as AlertMsg does, delays
  // the return.
  if (const Handler handler = findHandler(decoded.kind())) handler(decoded);
}

}  // namespace modClientTCP
