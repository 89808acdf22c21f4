#pragma once

#include "server/ServerConfig.h"
#include "server/app/Options.h"
#include "server/net/Certificates.h"

#include <QString>

#include <optional>

namespace lobbyd {

// Fills in the server's TLS settings as the options ask: the given
// certificate, or on the default data folder its own self-signed one (made
// on the first start), or none. False with `error` when that fails.
bool SetUpTls(const Options& options, ServerConfig& config, QString* error);

// The certificate and key files the options serve; none without TLS.
std::optional<CertificateFiles> TlsFiles(const Options& options);

}  // namespace lobbyd
