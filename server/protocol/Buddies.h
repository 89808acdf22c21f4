#pragma once

#include <QString>
#include <QStringList>

namespace lobbyd {

struct Context;
struct Session;

// The session's buddy list with each friend's online state.
void SendBuddyList(Context& context, Session& session);
// A change to `name` (online, offline, gone): everyone online who has them
// on their list gets the list again.
void TellBuddyOwners(Context& context, const QString& name);
// The list again for each of these accounts that is online.
void SendBuddyLists(Context& context, const QStringList& owners);

}  // namespace lobbyd
