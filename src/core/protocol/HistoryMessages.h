#pragma once

#include "core/protocol/Message.h"

#include <QString>

#include <cstdint>
#include <optional>

// Kept lines, for sessions that took history. The room is empty for the
// lobby's own chat; ids grow across the whole lobby.
namespace protocol::server {

// One kept line, oldest first: the line and colour as the live line had
// them, the time in milliseconds since 1970 UTC.
struct HistoryMsg {
  QString room;
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> timeMs;
  QString line;
  std::optional<std::int16_t> colour;

  QString encode() const;
  static HistoryMsg decode(const Message& message);
  bool operator==(const HistoryMsg&) const = default;
};

// The replay is over; the last id sent, none when none was.
struct HistoryEnd {
  QString room;
  std::optional<std::int64_t> lastId;

  QString encode() const;
  static HistoryEnd decode(const Message& message);
  bool operator==(const HistoryEnd&) const = default;
};

}  // namespace protocol::server

namespace protocol::client {

// The lines after that id.
struct History {
  QString room;
  std::optional<std::int64_t> afterId;

  QString encode() const;
  static History decode(const Message& message);
  bool operator==(const History&) const = default;
};

}  // namespace protocol::client
