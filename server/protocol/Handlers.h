#pragma once

#include "server/store/Accounts.h"

#include <QStringList>
#include <QStringView>

#include <optional>

// One handler per client message; fields[0] is the keyword. A field the
// message lacks reads as the empty text.
namespace lobbyd {

class Server;
struct Session;

using Handler = void (*)(Server&, Session&, const QStringList& fields);

// The bare user name written ahead of the login runs into its keyword.
void Login(Server&, Session&, const QStringList& fields, QStringView bareName);
void CreateAccount(Server&, Session&, const QStringList& fields);
void DeleteAccount(Server&, Session&, const QStringList& fields);

void Say(Server&, Session&, const QStringList& fields);
void Broadcast(Server&, Session&, const QStringList& fields);
void Emote(Server&, Session&, const QStringList& fields);
void PrivateMessage(Server&, Session&, const QStringList& fields);
void GlobalMessage(Server&, Session&, const QStringList& fields);
void AdminMessage(Server&, Session&, const QStringList& fields);

void WhosOnline(Server&, Session&, const QStringList& fields);
void OnlineListRequest(Server&, Session&, const QStringList& fields);
void PlayerStats(Server&, Session&, const QStringList& fields);
void GamesList(Server&, Session&, const QStringList& fields);
void AddBuddy(Server&, Session&, const QStringList& fields);
void RemoveBuddy(Server&, Session&, const QStringList& fields);
void GetStats(Server&, Session&, const QStringList& fields);
void PlayerInfo(Server&, Session&, const QStringList& fields);

void CheckCommands(Server&, Session&, const QStringList& fields);
void PromptReply(Server&, Session&, const QStringList& fields);
void Features(Server&, Session&, const QStringList& fields);

// The account a request names; when there is none the session is told why.
std::optional<Account> NamedAccount(Server& server, Session& session, const QString& name);

}  // namespace lobbyd
