#pragma once

#include "core/protocol/Message.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Rooms of their own, for sessions that took rooms. A room is named by its
// roomdata field 1, as sent.
namespace protocol::client {

struct JoinRoom {
  QString room;

  QString encode() const;
  static JoinRoom decode(const Message& message);
  bool operator==(const JoinRoom&) const = default;
};

struct LeaveRoom {
  QString room;

  QString encode() const;
  static LeaveRoom decode(const Message& message);
  bool operator==(const LeaveRoom&) const = default;
};

struct RoomSay {
  QString room;
  QString text;

  QString encode() const;
  static RoomSay decode(const Message& message);
  bool operator==(const RoomSay&) const = default;
};

struct MakeRoom {
  QString room;
  QString title;

  QString encode() const;
  static MakeRoom decode(const Message& message);
  bool operator==(const MakeRoom&) const = default;
};

struct CloseRoom {
  QString room;

  QString encode() const;
  static CloseRoom decode(const Message& message);
  bool operator==(const CloseRoom&) const = default;
};

}  // namespace protocol::client

namespace protocol::server {

// Every member, the joiner included, names trimmed. A count that says fewer
// names than follow keeps the first ones; one that says more keeps those
// present.
struct RoomJoined {
  QString room;
  QStringList names;

  QString encode() const;
  static RoomJoined decode(const Message& message);
  bool operator==(const RoomJoined&) const = default;
};

// Why: empty when asked, "closed" when the room closed, "kicked".
struct RoomLeft {
  QString room;
  QString reason;

  QString encode() const;
  static RoomLeft decode(const Message& message);
  bool operator==(const RoomLeft&) const = default;
};

struct RoomPlayerJoined {
  QString room;
  QString name;  // trimmed

  QString encode() const;
  static RoomPlayerJoined decode(const Message& message);
  bool operator==(const RoomPlayerJoined&) const = default;
};

struct RoomPlayerLeft {
  QString room;
  QString name;  // trimmed

  QString encode() const;
  static RoomPlayerLeft decode(const Message& message);
  bool operator==(const RoomPlayerLeft&) const = default;
};

// A room's line, read as a chat line is: no colour when the field is no
// 16-bit number.
struct RoomMsg {
  QString room;
  QString line;
  std::optional<std::int16_t> colour;
  // For sessions that took history, the line's id follows.
  std::optional<std::int64_t> historyId = std::nullopt;

  QString encode() const;
  static RoomMsg decode(const Message& message);
  bool operator==(const RoomMsg&) const = default;
};

struct RoomCount {
  QString room;
  std::optional<std::int32_t> count;

  QString encode() const;
  static RoomCount decode(const Message& message);
  bool operator==(const RoomCount&) const = default;
};

struct RoomClosed {
  QString room;

  QString encode() const;
  static RoomClosed decode(const Message& message);
  bool operator==(const RoomClosed&) const = default;
};

}  // namespace protocol::server
