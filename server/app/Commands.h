#pragma once

#include "server/app/Options.h"

#include <optional>

namespace lobbyd {

// Runs what the options ask for instead of a server (--grant, --backup,
// --copy-to), saying what it did on standard output: true when it was
// done, false with `error`; nothing when they ask for a server.
std::optional<bool> RunCommand(const Options& options, QString* error);

}  // namespace lobbyd
