#pragma once

#include "net/Fields.h"

// The handlers of the server's messages, one per keyword (one for the six
// chat keywords). HandlePacket picks one by the message's keyword.
namespace modClientTCP::incoming {

// incoming_session.cpp: the server's identity, login and its dialogs.
void MaxInfo(const Fields& fields);
void AlertMsg(const Fields& fields);
void PlainMsg(const Fields& fields);
void LoginOk(const Fields& fields);
void InGame(const Fields& fields);
void Prompt(const Fields& fields);

// incoming_chat.cpp: the chat log.
void News(const Fields& fields);
void PlayerAway(const Fields& fields);
void ChatMessage(const Fields& fields);

// incoming_lists.cpp: the games, room, player and friends lists.
void GamesList(const Fields& fields);
void RoomData(const Fields& fields);
void OnlineList(const Fields& fields);
void BuddyList(const Fields& fields);

// incoming_profile.cpp: a player's profile window.
void PlayerStatsPacket(const Fields& fields);

}  // namespace modClientTCP::incoming
