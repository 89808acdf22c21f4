#pragma once

#include <QStringList>

namespace lobbyd {

struct Context;
struct Session;

// Hands one client message to the handler its keyword names. Keywords match
// without regard to case; an unknown keyword, or one that needs a login from
// a session without one, is dropped.
void Dispatch(Context& context, Session& session, const QStringList& fields);

}  // namespace lobbyd
