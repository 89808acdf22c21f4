#pragma once

#include "core/protocol/Features.h"
#include "core/protocol/Message.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// Every message the client sends, framed and ready for the socket: one
// builder per message over the shared field joiner. The builders trim what
// the server expects trimmed and nothing else.
namespace protocol::client {

// The new account's fields, by name: on the wire location comes before the
// real name.
struct NewAccountFields {
  QString name;
  QString password;
  QString realName;
  QString location;
  QString website;
  QString email;
  QString message;
  QString avatar;
  QString date;  // today, in the user's short date format
};

QString NewAccount(const NewAccountFields& account);
QString DeleteAccount(const QString& name, const QString& password);
// The user name as typed, written unframed just ahead of the login: on the
// wire it runs straight into the login's keyword.
QString BareName(const QString& typedName);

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
  static Login Ours(const QString& name, const QString& password, const QString& resumeToken = {});
  // Whether it comes from this program's version and identification.
  bool fromOurClient() const;

  QString encode() const;
  static Login decode(const Message& message);
  bool operator==(const Login&) const = default;
};

struct SayMsg {
  QString text;

  QString encode() const;
  static SayMsg decode(const Message& message);
  bool operator==(const SayMsg&) const = default;
};

// The features of loginok's offer that the client uses, one word a field.
struct Features {
  QStringList words;

  static Features Of(const QList<Feature>& features);
  // The features the words name, each once; words we do not know left out.
  QList<Feature> named() const { return FeaturesNamed(words); }

  QString encode() const;
  static Features decode(const Message& message);
  bool operator==(const Features&) const = default;
};

QString Global(const QString& text);
QString Broadcast(const QString& text);
QString Emote(const QString& text);
QString PlayerMsg(const QString& playerName, const QString& message);
QString AdminMsg(const QString& text);

QString SetAccess(const QString& playerName, std::uint8_t level);
QString Kick(const QString& playerName);
QString Ban(const QString& playerName);
QString BanList();
QString WhosOnline();
QString OnlineList();
QString SetMotd(const QString& text);
QString BanDestroy();

QString PlayerInfoRequest(const QString& text);
QString GetStats();
QString CheckCommands(const QString& line);
QString PlayerStatsRequest(const QString& playerName);
QString AddBuddy(const QString& playerName);
QString GamesListRequest();
// The answer the prompt's box gave (6 Yes, 7 No) and the number the prompt carried.
QString PromptReply(int answer, double number);

}  // namespace protocol::client
