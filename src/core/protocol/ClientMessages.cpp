/*
 * Turns client requests into strings ready to send. Most builders pick a kind, turn their
 * arguments into text and hand both to build, which looks up the keyword's spelling and has the
 * framing join the fields. BareName and Features go round build: one has no keyword to join, the
 * other a field count known only at run time. Nothing is kept between calls, and the order of a
 * field list is the order on the wire.
 */
#include "core/protocol/ClientMessages.h"

#include "core/BuildSettings.h"
#include "core/Framing.h"
#include "core/Numbers.h"
#include "core/Texts.h"
#include "core/protocol/Keywords.h"

#include <initializer_list>

namespace protocol::client {
namespace {

using Texts::Trimmed;

// The fields are views, often into temporaries such as the result of Trimmed. Those live until the
// caller's return statement ends, which is long enough because the joined text is a string of its
// own.
QString build(Kind kind, std::initializer_list<QStringView> fields = {}) {
  return Framing::JoinFields(Word(kind), fields);
}

QString latin(const char* text) { return QString::fromLatin1(text); }

}  // namespace

QString NewAccount(const NewAccountFields& a) {
  // The order here decides the wire order, not the struct's: message goes last, although the
  // struct has it before avatar and date.
  return build(Kind::NewAccount,
               {Trimmed(a.name), Trimmed(a.password), Trimmed(a.location), Trimmed(a.realName), Trimmed(a.website),
                Trimmed(a.email), Trimmed(a.avatar), Trimmed(a.date), Trimmed(a.message)});
}

QString DeleteAccount(const QString& name, const QString& password) {
  return build(Kind::DeleteAccount, {Trimmed(name), Trimmed(password)});
}

QString BareName(const QString& typedName) { return Framing::SendableText(typedName); }

QString Login(const QString& name, const QString& password) {
  return build(Kind::Login,
               {Trimmed(name), Trimmed(password), QString::number(BuildSettings::kVersionMajor),
                QString::number(BuildSettings::kVersionMinor), QString::number(BuildSettings::kVersionRevision),
                latin(BuildSettings::kClientId1), latin(BuildSettings::kClientId2), latin(BuildSettings::kClientId3),
                latin(BuildSettings::kClientId4)});
}

// Chat text is passed on without Trimmed, so spaces the user typed around it are not stripped
// here.
QString Say(const QString& text) { return build(Kind::SayMsg, {text}); }
QString Global(const QString& text) { return build(Kind::GlobalMsg, {text}); }
QString Broadcast(const QString& text) { return build(Kind::BroadcastMsg, {text}); }
QString Emote(const QString& text) { return build(Kind::EmoteMsg, {text}); }
QString PlayerMsg(const QString& playerName, const QString& message) {
  return build(Kind::PlayerMsg, {playerName, message});
}
QString AdminMsg(const QString& text) { return build(Kind::AdminMsg, {text}); }

QString SetAccess(const QString& playerName, std::uint8_t level) {
  // The level is promoted to int, so 4 goes out as the digit "4" and not as the character with
  // that code.
  return build(Kind::SetAccess, {playerName, QString::number(level)});
}
QString Kick(const QString& playerName) { return build(Kind::KickPlayer, {playerName}); }
QString Ban(const QString& playerName) { return build(Kind::BanPlayer, {playerName}); }
QString BanList() { return build(Kind::BanList); }
QString WhosOnline() { return build(Kind::WhosOnline); }
QString OnlineList() { return build(Kind::OnlineList); }
QString SetMotd(const QString& text) { return build(Kind::SetMotd, {text}); }
QString BanDestroy() { return build(Kind::BanDestroy); }

QString PlayerInfoRequest(const QString& text) { return build(Kind::PlayerInfoRequest, {text}); }
QString GetStats() { return build(Kind::GetStats); }
QString CheckCommands(const QString& line) { return build(Kind::CheckCommands, {line}); }
QString PlayerStatsRequest(const QString& playerName) { return build(Kind::PlayerStatsPacket, {playerName}); }
QString AddBuddy(const QString& playerName) { return build(Kind::AddBuddy, {playerName}); }
QString GamesListRequest() { return build(Kind::GamesList); }
QString PromptReply(int answer, double number) {
  return build(Kind::Prompt, {Numbers::IntegerText(answer), Numbers::DoubleText(number)});
}

QString Features(const QStringList& features) {
  // The keyword is put in front by hand; an empty list leaves it as the only field.
  return Framing::JoinFields(QStringList{Word(Kind::Features).toString()} + features);
}

}  // namespace protocol::client
