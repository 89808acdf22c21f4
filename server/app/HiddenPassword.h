#pragma once

namespace lobbyd {

// Overwrites the password of a PostgreSQL URI given to --db or --copy-to (as "--db URI"
// or "--db=URI") in the process's own argument memory, so that the process
// list and /proc/PID/cmdline no longer show it. Call once the arguments
// have been read.
void BlankDatabasePassword(int argc, char** argv);

}  // namespace lobbyd
