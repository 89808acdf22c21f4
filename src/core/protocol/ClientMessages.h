#pragma once

#include "core/protocol/Features.h"
#include "core/protocol/Message.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// The messages the client sends, one struct each: encode() frames it as the
// client sends it (trimming what the server expects trimmed, and nothing
// else), decode() reads it as the server does.
namespace protocol::client {

// The new account's fields, by name: on the wire location comes before the
// real name, and the avatar and the date before the message. All are
// trimmed when sent; the server reads the name trimmed, the rest as sent.
struct NewAccount {
  QString name;
  QString password;
  QString realName;
  QString location;
  QString website;
  QString email;
  QString message;
  QString avatar;
  QString date;  // today, in the user's short date format

  QString encode() const;
  static NewAccount decode(const Message& message);
  bool operator==(const NewAccount&) const = default;
};

// Both trimmed when sent; the server reads the name trimmed, the password
// as sent.
struct DeleteAccount {
  QString name;
  QString password;

  QString encode() const;
  static DeleteAccount decode(const Message& message);
  bool operator==(const DeleteAccount&) const = default;
};

// The user name as typed, written unframed just ahead of the login: on the
// wire it runs straight into the login's keyword, so it is read from the
// login's first field (empty for any other message).
struct BareName {
  QString name;

  QString encode() const;
  static BareName decode(const Message& message);
  bool operator==(const BareName&) const = default;
};

// The login: name, password, this client's version and its four
// identification texts, then, when there is one, the token that lets a
// login after a restart resume.
struct Login {
  QString name;      // trimmed when sent and when read
  QString password;  // trimmed when sent
  std::optional<std::int32_t> major;
  std::optional<std::int32_t> minor;
  std::optional<std::int32_t> revision;
  std::array<QString, 4> identification;
  QString resumeToken;

  // This program's own login.
  static Login ours(const QString& name, const QString& password, const QString& resumeToken = {});
  // Whether it comes from this program's version and identification.
  bool fromOurClient() const;

  QString encode() const;
  static Login decode(const Message& message);
  bool operator==(const Login&) const = default;
};

// The chat lines, each text as the caller gives it.
struct SayMsg {
  QString text;

  QString encode() const;
  static SayMsg decode(const Message& message);
  bool operator==(const SayMsg&) const = default;
};

struct GlobalMsg {
  QString text;

  QString encode() const;
  static GlobalMsg decode(const Message& message);
  bool operator==(const GlobalMsg&) const = default;
};

struct BroadcastMsg {
  QString text;

  QString encode() const;
  static BroadcastMsg decode(const Message& message);
  bool operator==(const BroadcastMsg&) const = default;
};

struct EmoteMsg {
  QString text;

  QString encode() const;
  static EmoteMsg decode(const Message& message);
  bool operator==(const EmoteMsg&) const = default;
};

struct AdminMsg {
  QString text;

  QString encode() const;
  static AdminMsg decode(const Message& message);
  bool operator==(const AdminMsg&) const = default;
};

// The player first on the wire; the server reads the name trimmed.
struct PlayerMsg {
  QString player;
  QString message;

  QString encode() const;
  static PlayerMsg decode(const Message& message);
  bool operator==(const PlayerMsg&) const = default;
};

// The staff requests. Player names are read trimmed.
struct SetAccess {
  QString player;
  std::optional<std::uint8_t> level;  // plain digits; read as a strict byte

  QString encode() const;
  static SetAccess decode(const Message& message);
  bool operator==(const SetAccess&) const = default;
};

struct KickPlayer {
  QString player;  // trimmed when read

  QString encode() const;
  static KickPlayer decode(const Message& message);
  bool operator==(const KickPlayer&) const = default;
};

struct BanPlayer {
  QString player;  // trimmed when read

  QString encode() const;
  static BanPlayer decode(const Message& message);
  bool operator==(const BanPlayer&) const = default;
};

struct BanList {
  QString encode() const;
  static BanList decode(const Message& message);
  bool operator==(const BanList&) const = default;
};

struct WhosOnline {
  QString encode() const;
  static WhosOnline decode(const Message& message);
  bool operator==(const WhosOnline&) const = default;
};

struct OnlineList {
  QString encode() const;
  static OnlineList decode(const Message& message);
  bool operator==(const OnlineList&) const = default;
};

struct SetMotd {
  QString text;

  QString encode() const;
  static SetMotd decode(const Message& message);
  bool operator==(const SetMotd&) const = default;
};

struct BanDestroy {
  QString encode() const;
  static BanDestroy decode(const Message& message);
  bool operator==(const BanDestroy&) const = default;
};

// What follows "/info", its space included; read trimmed: a name, or none for oneself.
struct PlayerInfoRequest {
  QString text;

  QString encode() const;
  static PlayerInfoRequest decode(const Message& message);
  bool operator==(const PlayerInfoRequest&) const = default;
};

struct GetStats {
  QString encode() const;
  static GetStats decode(const Message& message);
  bool operator==(const GetStats&) const = default;
};

// A chat line the client does not know as a command, as typed.
struct CheckCommands {
  QString line;

  QString encode() const;
  static CheckCommands decode(const Message& message);
  bool operator==(const CheckCommands&) const = default;
};

// The profile of the player selected, or of none.
struct PlayerStatsPacket {
  QString player;  // trimmed when read

  QString encode() const;
  static PlayerStatsPacket decode(const Message& message);
  bool operator==(const PlayerStatsPacket&) const = default;
};

struct AddBuddy {
  QString player;  // trimmed when read

  QString encode() const;
  static AddBuddy decode(const Message& message);
  bool operator==(const AddBuddy&) const = default;
};

struct GamesList {
  QString encode() const;
  static GamesList decode(const Message& message);
  bool operator==(const GamesList&) const = default;
};

// The answer the prompt's box gave (6 Yes, 7 No) and the number the prompt
// carried. The server reads the answer strictly, the number by its leading
// part.
struct Prompt {
  std::optional<std::int32_t> answer;
  double number = 0;

  QString encode() const;
  static Prompt decode(const Message& message);
  bool operator==(const Prompt&) const = default;
};

// The features of loginok's offer that the client uses, one word a field.
struct Features {
  QStringList words;

  static Features of(const QList<Feature>& features);
  // The features the words name, each once; words we do not know left out.
  QList<Feature> named() const { return FeaturesNamed(words); }

  QString encode() const;
  static Features decode(const Message& message);
  bool operator==(const Features&) const = default;
};

}  // namespace protocol::client
