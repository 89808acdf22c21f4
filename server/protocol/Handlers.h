#pragma once

#include "core/protocol/ClientMessages.h"
#include "core/protocol/HistoryMessages.h"
#include "core/protocol/Message.h"
#include "core/protocol/RoomMessages.h"
#include "server/store/Accounts.h"

#include <QStringList>
#include <QStringView>

#include <optional>

// One handler per client message, given the message read into its layout.
namespace lobbyd {

struct Context;
struct Session;

using Handler = void (*)(Context&, Session&, const QStringList& fields);

// A handler of one layout, as the dispatch table calls it.
template <class Layout, void (*Handle)(Context&, Session&, const Layout&)>
void Decoded(Context& context, Session& session, const QStringList& fields) {
  Handle(context, session, Layout::decode(protocol::Message::fromFields(fields)));
}

// The bare user name written ahead of the login runs into its keyword.
void Login(Context&, Session&, const protocol::client::Login& login, QStringView bareName);
void CreateAccount(Context&, Session&, const protocol::client::NewAccount& message);
void DeleteAccount(Context&, Session&, const protocol::client::DeleteAccount& message);

void Say(Context&, Session&, const protocol::client::SayMsg& say);
void Broadcast(Context&, Session&, const protocol::client::BroadcastMsg& message);
void Emote(Context&, Session&, const protocol::client::EmoteMsg& message);
void PrivateMessage(Context&, Session&, const protocol::client::PlayerMsg& message);
void GlobalMessage(Context&, Session&, const protocol::client::GlobalMsg& message);
void AdminMessage(Context&, Session&, const protocol::client::AdminMsg& message);

void WhosOnline(Context&, Session&, const protocol::client::WhosOnline& message);
void OnlineListRequest(Context&, Session&, const protocol::client::OnlineList& message);
void PlayerStats(Context&, Session&, const protocol::client::PlayerStatsPacket& message);
void GamesList(Context&, Session&, const protocol::client::GamesList& message);
void AddBuddy(Context&, Session&, const protocol::client::AddBuddy& message);
// Typed after /unbuddy: no message of its own.
void RemoveBuddy(Context&, Session&, const QString& name);
void GetStats(Context&, Session&, const protocol::client::GetStats& message);
void PlayerInfo(Context&, Session&, const protocol::client::PlayerInfoRequest& message);

void JoinRoom(Context&, Session&, const protocol::client::JoinRoom& request);
void LeaveRoom(Context&, Session&, const protocol::client::LeaveRoom& request);
void RoomSay(Context&, Session&, const protocol::client::RoomSay& request);
void MakeRoom(Context&, Session&, const protocol::client::MakeRoom& request);
void CloseRoom(Context&, Session&, const protocol::client::CloseRoom& request);

void CheckCommands(Context&, Session&, const protocol::client::CheckCommands& message);
void PromptReply(Context&, Session&, const protocol::client::Prompt& message);
void Features(Context&, Session&, const protocol::client::Features& named);

// History.cpp: the lines the lobby kept, for sessions that took them.
// The room's last lines (the lobby's own for the empty room), as a session
// arriving there is shown them.
void ShowArrivalHistory(Context&, Session&, const QString& room);
void History(Context&, Session&, const protocol::client::History& request);

// The account a request names; when there is none the session is told why.
std::optional<Account> NamedAccount(Context& context, Session& session, const QString& name);

}  // namespace lobbyd
