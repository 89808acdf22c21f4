#pragma once

#include "core/protocol/Message.h"

// The handlers of the server's messages, one per keyword (one for the six
// chat keywords). HandlePacket picks one by the message's keyword.
namespace modClientTCP::incoming {

// incoming_session.cpp: the server's identity, login and its dialogs.
void MaxInfo(const protocol::Message& fields);
void AlertMsg(const protocol::Message& fields);
void PlainMsg(const protocol::Message& fields);
void LoginOk(const protocol::Message& fields);
void InGame(const protocol::Message& fields);
void Prompt(const protocol::Message& fields);

// incoming_chat.cpp: the chat log.
void News(const protocol::Message& fields);
void PlayerAway(const protocol::Message& fields);
void ChatMessage(const protocol::Message& fields);

// incoming_lists.cpp: the games, room, player and friends lists.
void GamesList(const protocol::Message& fields);
void RoomData(const protocol::Message& fields);
void OnlineList(const protocol::Message& fields);
void BuddyList(const protocol::Message& fields);
void PlayerJoined(const protocol::Message& fields);
void PlayerLeft(const protocol::Message& fields);

// incoming_profile.cpp: a player's profile window.
void PlayerStatsPacket(const protocol::Message& fields);

}  // namespace modClientTCP::incoming
