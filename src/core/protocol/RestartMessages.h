#pragma once

#include "core/protocol/Message.h"

#include <QString>

#include <cstdint>
#include <optional>

// For sessions that took restart. The login that follows carries the token
// back (client::Login's resumeToken).
namespace protocol::server {

// The server restarts: log in again after that many seconds (1 to 30),
// with the token when there is one.
struct Restarting {
  std::optional<std::int32_t> seconds;
  QString token;

  QString encode() const;
  static Restarting decode(const Message& message);
  bool operator==(const Restarting&) const = default;
};

}  // namespace protocol::server
