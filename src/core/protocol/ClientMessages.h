#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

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
QString Login(const QString& name, const QString& password);

QString Say(const QString& text);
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
// The features of loginok's offer that the client uses, one field each.
QString Features(const QStringList& features);
// The answer the prompt's box gave (6 Yes, 7 No) and the number the prompt carried.
QString PromptReply(int answer, double number);

}  // namespace protocol::client
