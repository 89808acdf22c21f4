#pragma once

#include "server/ServerConfig.h"
#include "server/app/Options.h"

#include <QString>

namespace lobbyd {

// Fills in the server's TLS settings as the options ask: the given
// certificate, or on the default data folder its own self-signed one (made
// on the first start), or none. False with `error` when that fails.
bool SetUpTls(const Options& options, ServerConfig& config, QString* error);

}  // namespace lobbyd
