#pragma once

#include "server/app/Options.h"

namespace lobbyd {

class Server;

// What SIGHUP does, the players staying logged in: the TLS certificate and
// key are read again for the connections to come (a pair that does not
// load is logged and the one before keeps serving), and the log file is
// opened anew, after a rotation.
void Reload(Server& server, const Options& options);

}  // namespace lobbyd
