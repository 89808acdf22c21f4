#pragma once

#include "core/protocol/Features.h"
#include "core/protocol/Keywords.h"
#include "core/protocol/Layout.h"
#include "core/protocol/Message.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The messages the server sends, one struct each: encode() frames it as the
// server sends it, decode() reads it as the client does.
namespace protocol::server {

// The server's name (trimmed when read) and limits; a limit outside the
// 32-bit range reads as 0.
struct MaxInfo {
  QString serverName;
  std::int32_t maxPlayers = 0;
  std::int32_t maxRooms = 0;
  std::int32_t extra = 0;

  QString encode() const;
  static MaxInfo decode(const Message& message);
  bool operator==(const MaxInfo&) const = default;
};

// An alert that sends the user back to the login window.
struct AlertMsg {
  QString text;

  QString encode() const;
  static AlertMsg decode(const Message& message);
  bool operator==(const AlertMsg&) const = default;
};

// A notice, and the window the client opens before it (0 none, 1 new
// account, 2 delete account, 3 login); a code that is no number reads as 0.
struct PlainMsg {
  QString text;
  std::int32_t window = 0;

  QString encode() const;
  static PlainMsg decode(const Message& message);
  bool operator==(const PlainMsg&) const = default;
};

// The login is accepted. Our server adds the account's name as stored, its
// staff level, guild and guild rank, and the features it offers; a server
// that leaves them out leaves them empty.
struct LoginOk {
  std::int32_t index = 0;        // outside the 32-bit range: 0
  QString name;                  // trimmed
  std::optional<int> level;      // read as a byte
  std::optional<QString> guild;  // trimmed; none when the message ends before it
  std::optional<int> guildRank;  // read as a byte
  QList<Feature> features;       // as offered, each once; words we do not know left out

  QString encode() const;
  static LoginOk decode(const Message& message);
  bool operator==(const LoginOk&) const = default;
};

// The message of the day.
struct News {
  QString text;

  QString encode() const;
  static News decode(const Message& message);
  bool operator==(const News&) const = default;
};

// One room of the room list. For a session that took rooms, players is the
// room's number of players.
struct RoomData {
  QString name;
  QString topic;
  QString title;  // what the room list shows
  QString game;
  std::optional<int> players;   // read as a byte
  std::optional<int> position;  // in the room list, from 0 at the top; read as a 16-bit number
  std::optional<int> capacity;  // read as a byte
  QString extra;

  QString encode() const;
  static RoomData decode(const Message& message);
  bool operator==(const RoomData&) const = default;
};

// One of the six chat lines: the line to show and its colour index (none
// when the field is no 16-bit number).
struct ChatLine {
  ChatKind chat = ChatKind::Say;
  QString line;
  std::optional<std::int16_t> colour;
  // For sessions that took history, a kept line's id follows.
  std::optional<std::int64_t> historyId = std::nullopt;

  QString encode() const;
  // The chat kind comes from the message's keyword.
  static ChatLine decode(const Message& message);
  bool operator==(const ChatLine&) const = default;
};

// A player joins the list, for sessions that took playerdelta. The index
// places the player in a list that is in index order.
struct PlayerJoined {
  QString name;  // trimmed
  std::optional<std::int32_t> index;

  QString encode() const;
  static PlayerJoined decode(const Message& message);
  bool operator==(const PlayerJoined&) const = default;
};

struct PlayerLeft {
  QString name;  // trimmed

  QString encode() const;
  static PlayerLeft decode(const Message& message);
  bool operator==(const PlayerLeft&) const = default;
};

// Several joins in one message, for sessions that took playerbatch: name
// and index by turns. A last name without its index has none.
struct PlayersJoined {
  QList<PlayerJoined> players;

  QString encode() const;
  static PlayersJoined decode(const Message& message);
  bool operator==(const PlayersJoined&) const = default;
};

// The games list. On the wire field 1 is the number of the last field that
// holds a name; one that is no 32-bit number cannot say which fields are
// names, so every field after it is read as one.
struct GamesList {
  QStringList names;

  QString encode() const;
  static GamesList decode(const Message& message);
  bool operator==(const GamesList&) const = default;
};

// The player is in a game.
struct InGame {
  QString encode() const;
  static InGame decode(const Message& message);
  bool operator==(const InGame&) const = default;
};

// A player's profile. The numbers and the date are kept as received beside
// their strict readings: the profile shows what does not convert as it came.
struct PlayerStatsPacket {
  QString name;
  Reading<std::int32_t> points;
  QString location;
  QString realName;
  QString website;
  QString email;
  QString avatar;
  Reading<QDateTime> registered;
  QString message;
  QString guild;
  Reading<double> guildLevel;

  QString encode() const;
  static PlayerStatsPacket decode(const Message& message);
  bool operator==(const PlayerStatsPacket&) const = default;
};

// A player has gone away. The client writes the reason straight after the
// name, so a sender that wants a space puts it at the end of the name.
struct PlayerAway {
  QString name;
  QString reason;

  QString encode() const;
  static PlayerAway decode(const Message& message);
  bool operator==(const PlayerAway&) const = default;
};

// Who is online: the count, then name and index by turns. A count beyond
// the fields present reads as far as they go; an index that is no number
// reads as 0.
struct OnlineList {
  struct Player {
    QString name;  // trimmed
    std::int32_t index = 0;
    bool operator==(const Player&) const = default;
  };
  QList<Player> players;

  QString encode() const;
  static OnlineList decode(const Message& message);
  bool operator==(const OnlineList&) const = default;
};

// A yes/no question; the answer carries the number back.
struct Prompt {
  QString question;   // trimmed
  double number = 0;  // the leading-number parse

  QString encode() const;
  static Prompt decode(const Message& message);
  bool operator==(const Prompt&) const = default;
};

// The friends list: the count, then per friend the name and whether it is
// online (1; anything else is offline).
struct BuddyList {
  struct Buddy {
    QString name;  // trimmed
    bool online = false;
    bool operator==(const Buddy&) const = default;
  };
  QList<Buddy> buddies;

  QString encode() const;
  static BuddyList decode(const Message& message);
  bool operator==(const BuddyList&) const = default;
};

}  // namespace protocol::server
