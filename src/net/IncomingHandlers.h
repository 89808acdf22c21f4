#pragma once

#include "core/protocol/HistoryMessages.h"
#include "core/protocol/RestartMessages.h"
#include "core/protocol/RoomMessages.h"
#include "core/protocol/ServerMessages.h"
#include "lobby/ChatColours.h"

// The handlers of the server's messages, one per keyword (one for the six
// chat keywords). HandlePacket picks one by the message's keyword and reads
// the message into its layout.
namespace modClientTCP::incoming {

// IncomingSession.cpp: the server's identity, login and its dialogs.
void MaxInfo(const protocol::server::MaxInfo& message);
void AlertMsg(const protocol::server::AlertMsg& message);
void Restarting(const protocol::server::Restarting& message);
void PlainMsg(const protocol::server::PlainMsg& message);
void LoginOk(const protocol::server::LoginOk& message);
void InGame(const protocol::server::InGame& message);
void Prompt(const protocol::server::Prompt& message);

// IncomingChat.cpp: the chat log.
void News(const protocol::server::News& message);
void PlayerAway(const protocol::server::PlayerAway& message);
void ChatMessage(const protocol::server::ChatLine& message);

// IncomingHistory.cpp: the lines the lobby kept.
void HistoryMsg(const protocol::server::HistoryMsg& message);
void HistoryEnd(const protocol::server::HistoryEnd& message);

// IncomingLists.cpp: the games, room, player and friends lists.
void GamesList(const protocol::server::GamesList& message);
void RoomData(const protocol::server::RoomData& message);
void OnlineList(const protocol::server::OnlineList& message);
void BuddyList(const protocol::server::BuddyList& message);
void PlayerJoined(const protocol::server::PlayerJoined& message);
void PlayersJoined(const protocol::server::PlayersJoined& message);
void PlayerLeft(const protocol::server::PlayerLeft& message);

// Rooms.cpp: rooms the user joins.
inline constexpr int kRoomNoticeColour = lobby::colour::kSilver;
void RoomJoined(const protocol::server::RoomJoined& message);
void RoomLeft(const protocol::server::RoomLeft& message);
void RoomPlayerJoined(const protocol::server::RoomPlayerJoined& message);
void RoomPlayerLeft(const protocol::server::RoomPlayerLeft& message);
void RoomMsg(const protocol::server::RoomMsg& message);
void RoomCount(const protocol::server::RoomCount& message);
void RoomClosed(const protocol::server::RoomClosed& message);

// IncomingProfile.cpp: a player's profile window.
void PlayerStatsPacket(const protocol::server::PlayerStatsPacket& message);

}  // namespace modClientTCP::incoming
