#pragma once

#include "core/protocol/ClientMessages.h"
#include "core/protocol/HistoryMessages.h"
#include "core/protocol/Message.h"
#include "core/protocol/RoomMessages.h"
#include "server/store/Accounts.h"

#include <QStringList>
#include <QStringView>

#include <optional>

// One handler per client message, given the message read into its layout
// (or, until its layout comes, its fields; fields[0] is the keyword and a
// field the message lacks reads as the empty text).
namespace lobbyd {

struct Context;
struct Session;

using Handler = void (*)(Context&, Session&, const QStringList& fields);

// A handler of one layout, as the dispatch table calls it.
template <class Layout, void (*Handle)(Context&, Session&, const Layout&)>
void Decoded(Context& context, Session& session, const QStringList& fields) {
  Handle(context, session, Layout::decode(protocol::Message::FromFields(fields)));
}

// The bare user name written ahead of the login runs into its keyword.
void Login(Context&, Session&, const protocol::client::Login& login, QStringView bareName);
void CreateAccount(Context&, Session&, const QStringList& fields);
void DeleteAccount(Context&, Session&, const QStringList& fields);

void Say(Context&, Session&, const protocol::client::SayMsg& say);
void Broadcast(Context&, Session&, const QStringList& fields);
void Emote(Context&, Session&, const QStringList& fields);
void PrivateMessage(Context&, Session&, const QStringList& fields);
void GlobalMessage(Context&, Session&, const QStringList& fields);
void AdminMessage(Context&, Session&, const QStringList& fields);

void WhosOnline(Context&, Session&, const QStringList& fields);
void OnlineListRequest(Context&, Session&, const QStringList& fields);
void PlayerStats(Context&, Session&, const QStringList& fields);
void GamesList(Context&, Session&, const QStringList& fields);
void AddBuddy(Context&, Session&, const QStringList& fields);
void RemoveBuddy(Context&, Session&, const QStringList& fields);
void GetStats(Context&, Session&, const QStringList& fields);
void PlayerInfo(Context&, Session&, const QStringList& fields);

void JoinRoom(Context&, Session&, const protocol::client::JoinRoom& request);
void LeaveRoom(Context&, Session&, const protocol::client::LeaveRoom& request);
void RoomSay(Context&, Session&, const protocol::client::RoomSay& request);
void MakeRoom(Context&, Session&, const protocol::client::MakeRoom& request);
void CloseRoom(Context&, Session&, const protocol::client::CloseRoom& request);

void CheckCommands(Context&, Session&, const QStringList& fields);
void PromptReply(Context&, Session&, const QStringList& fields);
void Features(Context&, Session&, const protocol::client::Features& named);

// History.cpp: the lines the lobby kept, for sessions that took them.
// The room's last lines (the lobby's own for the empty room), as a session
// arriving there is shown them.
void ShowArrivalHistory(Context&, Session&, const QString& room);
void History(Context&, Session&, const protocol::client::History& request);

// The account a request names; when there is none the session is told why.
std::optional<Account> NamedAccount(Context& context, Session& session, const QString& name);

}  // namespace lobbyd
