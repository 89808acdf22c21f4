#pragma once

#include <QString>
#include <QStringList>

namespace lobbyd {

class Server;
struct Session;

// The session's buddy list with each friend's online state.
void SendBuddyList(Server& server, Session& session);
// A change to `name` (online, offline, gone): everyone online who has them
// on their list gets the list again.
void TellBuddyOwners(Server& server, const QString& name);
// The list again for each of these accounts that is online.
void SendBuddyLists(Server& server, const QStringList& owners);

}  // namespace lobbyd
