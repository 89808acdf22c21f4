#pragma once

#include <QStringList>

namespace lobbyd {

class Server;
struct Session;

// Hands one client message to the handler its keyword names. Keywords match
// without regard to case; an unknown keyword, or one that needs a login from
// a session without one, is dropped.
void Dispatch(Server& server, Session& session, const QStringList& fields);

}  // namespace lobbyd
