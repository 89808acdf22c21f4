#pragma once

#include "server/store/Accounts.h"

#include <QStringList>
#include <QStringView>

#include <optional>

// One handler per client message; fields[0] is the keyword. A field the
// message lacks reads as the empty text.
namespace lobbyd {

struct Context;
struct Session;

using Handler = void (*)(Context&, Session&, const QStringList& fields);

// The bare user name written ahead of the login runs into its keyword.
void Login(Context&, Session&, const QStringList& fields, QStringView bareName);
void CreateAccount(Context&, Session&, const QStringList& fields);
void DeleteAccount(Context&, Session&, const QStringList& fields);

void Say(Context&, Session&, const QStringList& fields);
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

void JoinRoom(Context&, Session&, const QStringList& fields);
void LeaveRoom(Context&, Session&, const QStringList& fields);
void RoomSay(Context&, Session&, const QStringList& fields);
void MakeRoom(Context&, Session&, const QStringList& fields);
void CloseRoom(Context&, Session&, const QStringList& fields);

void CheckCommands(Context&, Session&, const QStringList& fields);
void PromptReply(Context&, Session&, const QStringList& fields);
void Features(Context&, Session&, const QStringList& fields);

// The account a request names; when there is none the session is told why.
std::optional<Account> NamedAccount(Context& context, Session& session, const QString& name);

}  // namespace lobbyd
